#pragma once
// Move-only owners of GDI+ objects. An empty owner holds null and releases nothing; a
// destructor never throws.
#include <utility>

#include "interfata/GdiPlus.h"

template <typename T, auto Sterge>
class ObiectGdiPlus {
public:
    ObiectGdiPlus() noexcept = default;
    explicit ObiectGdiPlus(T* obiect) noexcept : obiect_(obiect) {}
    ~ObiectGdiPlus() { Reseteaza(); }

    ObiectGdiPlus(const ObiectGdiPlus&) = delete;
    ObiectGdiPlus& operator=(const ObiectGdiPlus&) = delete;
    ObiectGdiPlus(ObiectGdiPlus&& altul) noexcept : obiect_(std::exchange(altul.obiect_, nullptr)) {}
    ObiectGdiPlus& operator=(ObiectGdiPlus&& altul) noexcept {
        if (this != &altul) Reseteaza(std::exchange(altul.obiect_, nullptr));
        return *this;
    }

    T* Get() const noexcept { return obiect_; }
    explicit operator bool() const noexcept { return obiect_ != nullptr; }
    // Out parameter of a Gdip*Create call; what the owner held is released first.
    T** Adresa() noexcept {
        Reseteaza();
        return &obiect_;
    }
    // Gives the object up without releasing it.
    T* Elibereaza() noexcept { return std::exchange(obiect_, nullptr); }
    void Reseteaza(T* nou = nullptr) noexcept {
        if (obiect_ != nullptr) Sterge(obiect_);
        obiect_ = nou;
    }

private:
    T* obiect_ = nullptr;
};

namespace detaliu_gdi {
inline Gdiplus::GpStatus StergeColectieFonturi(Gdiplus::GpFontCollection* colectie) {
    return Gdiplus::DllExports::GdipDeletePrivateFontCollection(&colectie);
}
}  // namespace detaliu_gdi

using ImagineGdi = ObiectGdiPlus<Gdiplus::GpImage, &Gdiplus::DllExports::GdipDisposeImage>;
using BitmapGdi = ObiectGdiPlus<Gdiplus::GpBitmap, &Gdiplus::DllExports::GdipDisposeImage>;
using GraficaGdi = ObiectGdiPlus<Gdiplus::GpGraphics, &Gdiplus::DllExports::GdipDeleteGraphics>;
using FontGdi = ObiectGdiPlus<Gdiplus::GpFont, &Gdiplus::DllExports::GdipDeleteFont>;
using FamilieGdi = ObiectGdiPlus<Gdiplus::GpFontFamily, &Gdiplus::DllExports::GdipDeleteFontFamily>;
using ColectieFonturiGdi = ObiectGdiPlus<Gdiplus::GpFontCollection, &detaliu_gdi::StergeColectieFonturi>;
// Any brush: GpSolidFill, GpLineGradient, GpBrush.
template <typename Pensula>
using PensulaGdi = ObiectGdiPlus<Pensula, &Gdiplus::DllExports::GdipDeleteBrush>;
using CreionGdi = ObiectGdiPlus<Gdiplus::GpPen, &Gdiplus::DllExports::GdipDeletePen>;
using CaleGdi = ObiectGdiPlus<Gdiplus::GpPath, &Gdiplus::DllExports::GdipDeletePath>;
using MatriceGdi = ObiectGdiPlus<Gdiplus::GpMatrix, &Gdiplus::DllExports::GdipDeleteMatrix>;
using RegiuneGdi = ObiectGdiPlus<Gdiplus::GpRegion, &Gdiplus::DllExports::GdipDeleteRegion>;
using FormatTextGdi = ObiectGdiPlus<Gdiplus::GpStringFormat, &Gdiplus::DllExports::GdipDeleteStringFormat>;
using AtributeImagineGdi =
    ObiectGdiPlus<Gdiplus::GpImageAttributes, &Gdiplus::DllExports::GdipDisposeImageAttributes>;
