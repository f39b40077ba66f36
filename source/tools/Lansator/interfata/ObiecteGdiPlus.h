/*
 * Ties each GDI+ object type to the flat API call that releases it, so resetting, reassigning or
 * destroying an owner runs the matching call. Releasing calls into GDI+, so owners must be emptied
 * before GDI+ is shut down.
 */
#pragma once
// Move-only owners of GDI+ objects.
#include "interfata/GdiPlus.h"
#include "interfata/ObiectGrafic.h"

namespace detaliu_gdi {
// GDI+ wants the address of the pointer here, while ObiectGrafic passes the pointer itself. The
// address given is that of this function's own parameter, so the owner's pointer is left for
// Reseteaza to replace.
inline Gdiplus::GpStatus StergeColectieFonturi(Gdiplus::GpFontCollection* colectie) {
    return Gdiplus::DllExports::GdipDeletePrivateFontCollection(&colectie);
}
}  // namespace detaliu_gdi

using ImagineGdi = ObiectGrafic<Gdiplus::GpImage, &Gdiplus::DllExports::GdipDisposeImage>;
using BitmapGdi = ObiectGrafic<Gdiplus::GpBitmap, &Gdiplus::DllExports::GdipDisposeImage>;
using GraficaGdi = ObiectGrafic<Gdiplus::GpGraphics, &Gdiplus::DllExports::GdipDeleteGraphics>;
using FontGdi = ObiectGrafic<Gdiplus::GpFont, &Gdiplus::DllExports::GdipDeleteFont>;
using FamilieGdi = ObiectGrafic<Gdiplus::GpFontFamily, &Gdiplus::DllExports::GdipDeleteFontFamily>;
using ColectieFonturiGdi = ObiectGrafic<Gdiplus::GpFontCollection, &detaliu_gdi::StergeColectieFonturi>;
// Any brush: GpSolidFill, GpLineGradient, GpBrush.
template <typename Pensula>
using PensulaGdi = ObiectGrafic<Pensula, &Gdiplus::DllExports::GdipDeleteBrush>;
using CreionGdi = ObiectGrafic<Gdiplus::GpPen, &Gdiplus::DllExports::GdipDeletePen>;
using CaleGdi = ObiectGrafic<Gdiplus::GpPath, &Gdiplus::DllExports::GdipDeletePath>;
using MatriceGdi = ObiectGrafic<Gdiplus::GpMatrix, &Gdiplus::DllExports::GdipDeleteMatrix>;
using RegiuneGdi = ObiectGrafic<Gdiplus::GpRegion, &Gdiplus::DllExports::GdipDeleteRegion>;
using FormatTextGdi = ObiectGrafic<Gdiplus::GpStringFormat, &Gdiplus::DllExports::GdipDeleteStringFormat>;
using AtributeImagineGdi =
    ObiectGrafic<Gdiplus::GpImageAttributes, &Gdiplus::DllExports::GdipDisposeImageAttributes>;
