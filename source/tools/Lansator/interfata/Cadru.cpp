#include "interfata/Cadru.h"

#include "interfata/Grafica.h"
#include "interfata/ObiecteGdiPlus.h"
#include "interfata/Paleta.h"
#include "interfata/ResurseGrafice.h"

using namespace Gdiplus::DllExports;

RegiuneButon regiuniButoane[NumarRegiuni];

namespace {

constexpr int LatimeEstompat = 166;
constexpr int InaltimeEstompat = 103;

BitmapGdi BitmapPARGB(int latime, int inaltime) {
    BitmapGdi bitmap;
    GdipCreateBitmapFromScan0(latime, inaltime, 0, PixelFormat32bppPARGB, nullptr, bitmap.Adresa());
    return bitmap;
}

GraficaGdi GraficaPe(Gdiplus::GpImage* imagine) {
    GraficaGdi grafica;
    GdipGetImageGraphicsContext(imagine, grafica.Adresa());
    return grafica;
}

// The picture scaled to the window, its small blurred copy, then the logo, which the copy
// must not contain.
void ConstruiesteFundalul(int latime, int inaltime, float scara) {
    fundalCache = BitmapPARGB(latime, inaltime);
    latimeFundalCache = latime;
    inaltimeFundalCache = inaltime;
    fundalEstompat.Reseteaza();
    if (!fundalCache) return;
    GraficaGdi grafica = GraficaPe(fundalCache.Get());
    if (!grafica) return;
    GdipSetInterpolationMode(grafica.Get(), Gdiplus::InterpolationModeHighQualityBicubic);
    GdipSetPixelOffsetMode(grafica.Get(), Gdiplus::PixelOffsetModeHighQuality);
    GdipSetCompositingQuality(grafica.Get(), Gdiplus::CompositingQualityHighQuality);

    PensulaGdi<Gdiplus::GpSolidFill> umplere;
    if (GdipCreateSolidFill(CuloareFundal, umplere.Adresa()) == Gdiplus::Ok) {
        GdipFillRectangleI(grafica.Get(), umplere.Get(), 0, 0, latime, inaltime);
    }
    // The picture and the design space share the 50:31 aspect: stretched, not fitted.
    if (imagineFundal) GdipDrawImageRectI(grafica.Get(), imagineFundal.Get(), 0, 0, latime, inaltime);

    fundalEstompat = BitmapPARGB(LatimeEstompat, InaltimeEstompat);
    if (fundalEstompat) {
        GraficaGdi micsorare = GraficaPe(fundalEstompat.Get());
        if (micsorare) {
            GdipSetInterpolationMode(micsorare.Get(), Gdiplus::InterpolationModeHighQualityBicubic);
            GdipSetPixelOffsetMode(micsorare.Get(), Gdiplus::PixelOffsetModeHighQuality);
            GdipDrawImageRectI(micsorare.Get(), fundalCache.Get(), 0, 0, LatimeEstompat, InaltimeEstompat);
        }
    }

    if (imagineSigla) {
        UINT latimeSigla = 0;
        UINT inaltimeSigla = 0;
        GdipGetImageWidth(imagineSigla.Get(), &latimeSigla);
        GdipGetImageHeight(imagineSigla.Get(), &inaltimeSigla);
        // The logo's pixels are half a design unit each.
        GdipDrawImageRect(grafica.Get(), imagineSigla.Get(), 0.0f, 0.0f, static_cast<float>(latimeSigla) * 0.5f * scara,
                          static_cast<float>(inaltimeSigla) * 0.5f * scara);
    }
}

}  // namespace

void DeseneazaCadrul(HDC dc, int latime, int inaltime, float scara, [[maybe_unused]] const StareAfisata& stare) {
    // A new scale at the same pixel size keeps the old cache, logo included.
    if (!fundalCache || latimeFundalCache != latime || inaltimeFundalCache != inaltime) {
        ConstruiesteFundalul(latime, inaltime, scara);
    }

    GraficaGdi grafica;
    if (GdipCreateFromHDC(dc, grafica.Adresa()) != Gdiplus::Ok) return;
    Grafica g{grafica.Get()};
    g.Noteaza(GdipSetInterpolationMode(g.g, Gdiplus::InterpolationModeNearestNeighbor));
    g.Noteaza(GdipSetPixelOffsetMode(g.g, Gdiplus::PixelOffsetModeHalf));
    if (fundalCache) {
        g.Noteaza(GdipDrawImageRectRectI(g.g, fundalCache.Get(), 0, 0, latime, inaltime, 0, 0, latime, inaltime,
                                         Gdiplus::UnitPixel, nullptr, nullptr, nullptr));
    }

    g.Noteaza(GdipScaleWorldTransform(g.g, scara, scara, Gdiplus::MatrixOrderPrepend));
    g.Noteaza(GdipSetSmoothingMode(g.g, Gdiplus::SmoothingModeAntiAlias));
    g.Noteaza(GdipSetPixelOffsetMode(g.g, Gdiplus::PixelOffsetModeHighQuality));
    g.Noteaza(GdipSetInterpolationMode(g.g, Gdiplus::InterpolationModeHighQualityBicubic));
    g.Noteaza(GdipSetTextRenderingHint(g.g, Gdiplus::TextRenderingHintAntiAlias));

    for (RegiuneButon& regiune : regiuniButoane) regiune.activ = false;
    // The panels go here in this order, later ones painting over earlier ones: title bar, news
    // column, server panel, status area with the pause / repair / settings row, PLAY button.
}
