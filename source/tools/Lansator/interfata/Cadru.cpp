#include "interfata/Cadru.h"

#include "interfata/BaraTitlu.h"
#include "interfata/ButoaneActiune.h"
#include "interfata/Grafica.h"
#include "interfata/Noutati.h"
#include "interfata/ObiecteGdiPlus.h"
#include "interfata/Paleta.h"
#include "interfata/PanouServer.h"
#include "interfata/ResurseGrafice.h"
#include "interfata/ZonaStare.h"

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
    fundalCache.Elibereaza();
    fundalEstompat.Reseteaza();
    fundalCache.latime = latime;
    fundalCache.inaltime = inaltime;
    fundalCache.suprafata = SuprafataMemorie(latime, inaltime);
    if (!fundalCache.suprafata.Valida()) return;
    GdipCreateBitmapFromScan0(latime, inaltime, latime * 4, PixelFormat32bppPARGB,
                              static_cast<BYTE*>(fundalCache.suprafata.Pixeli()), fundalCache.bitmap.Adresa());
    if (!fundalCache.bitmap) return;
    GraficaGdi grafica = GraficaPe(fundalCache.bitmap.Get());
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
            GdipDrawImageRectI(micsorare.Get(), fundalCache.bitmap.Get(), 0, 0, LatimeEstompat, InaltimeEstompat);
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

void DeseneazaCadrul(HDC dc, int latime, int inaltime, float scara, const StareAfisata& stare) {
    // A new scale at the same pixel size keeps the old cache, logo included.
    if (!fundalCache.bitmap || fundalCache.latime != latime || fundalCache.inaltime != inaltime) {
        ConstruiesteFundalul(latime, inaltime, scara);
    }
    // The cache pixel for pixel: one GDI copy, far cheaper than a GDI+ image draw.
    if (fundalCache.bitmap) BitBlt(dc, 0, 0, latime, inaltime, fundalCache.suprafata.Dc(), 0, 0, SRCCOPY);

    GraficaGdi grafica;
    if (GdipCreateFromHDC(dc, grafica.Adresa()) != Gdiplus::Ok) return;
    Grafica g{grafica.Get()};
    g.Noteaza(GdipScaleWorldTransform(g.g, scara, scara, Gdiplus::MatrixOrderPrepend));
    g.Noteaza(GdipSetSmoothingMode(g.g, Gdiplus::SmoothingModeAntiAlias));
    g.Noteaza(GdipSetPixelOffsetMode(g.g, Gdiplus::PixelOffsetModeHighQuality));
    g.Noteaza(GdipSetInterpolationMode(g.g, Gdiplus::InterpolationModeHighQualityBicubic));
    g.Noteaza(GdipSetTextRenderingHint(g.g, Gdiplus::TextRenderingHintAntiAlias));

    for (RegiuneButon& regiune : regiuniButoane) regiune.activ = false;
    // Later panels paint over earlier ones.
    DeseneazaBaraTitlu(g, stare);
    DeseneazaNoutati(g, stare);
    DeseneazaPanouServer(g, stare);
    DeseneazaZonaStare(g, stare);
    DeseneazaButonJoaca(g, stare);
}
