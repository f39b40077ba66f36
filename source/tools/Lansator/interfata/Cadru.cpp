#include "interfata/Cadru.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "interfata/BaraTitlu.h"
#include "interfata/ButoaneActiune.h"
#include "prezentare/CheieCadru.h"
#include "interfata/Grafica.h"
#include "interfata/Noutati.h"
#include "interfata/ObiecteGdiPlus.h"
#include "interfata/Paleta.h"
#include "interfata/PanouServer.h"
#include "interfata/ResurseGrafice.h"
#include "interfata/StratCadru.h"
#include "interfata/ZonaStare.h"

using namespace Gdiplus::DllExports;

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
void ConstruiesteFundalul(int latime, int inaltime, float scara, CacheCadru& cache) {
    CacheFundal& fundal = cache.fundal;
    BitmapGdi& estompat = cache.fundalEstompat;
    fundal.Elibereaza();
    estompat.Reseteaza();
    fundal.latime = latime;
    fundal.inaltime = inaltime;
    fundal.suprafata = SuprafataMemorie(latime, inaltime);
    if (!fundal.suprafata.Valida()) return;
    GdipCreateBitmapFromScan0(latime, inaltime, latime * 4, PixelFormat32bppPARGB,
                              static_cast<BYTE*>(fundal.suprafata.Pixeli()), fundal.bitmap.Adresa());
    if (!fundal.bitmap) return;
    GraficaGdi grafica = GraficaPe(fundal.bitmap.Get());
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

    estompat = BitmapPARGB(LatimeEstompat, InaltimeEstompat);
    if (estompat) {
        GraficaGdi micsorare = GraficaPe(estompat.Get());
        if (micsorare) {
            GdipSetInterpolationMode(micsorare.Get(), Gdiplus::InterpolationModeHighQualityBicubic);
            GdipSetPixelOffsetMode(micsorare.Get(), Gdiplus::PixelOffsetModeHighQuality);
            GdipDrawImageRectI(micsorare.Get(), fundal.bitmap.Get(), 0, 0, LatimeEstompat, InaltimeEstompat);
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

// The background cache for this pixel size, built when missing or of another size; the layers
// drawn over the old one go with it.
void AsiguraFundalul(int latime, int inaltime, float scara, CacheCadru& cache) {
    // A new scale at the same pixel size keeps the old cache, logo included.
    const CacheFundal& fundal = cache.fundal;
    if (fundal.bitmap && fundal.latime == latime && fundal.inaltime == inaltime) return;
    cache.ElibereazaStraturile();
    ConstruiesteFundalul(latime, inaltime, scara, cache);
}

// A graphics object on dc in design units, as every panel expects it, registering regions in
// cache.
bool GraficaCadru(HDC dc, float scara, CacheCadru& cache, GraficaGdi& grafica, Grafica& g) {
    if (GdipCreateFromHDC(dc, grafica.Adresa()) != Gdiplus::Ok) return false;
    g.g = grafica.Get();
    g.regiuni = cache.regiuni;
    g.fundalEstompat = cache.fundalEstompat.Get();
    g.Noteaza(GdipScaleWorldTransform(g.g, scara, scara, Gdiplus::MatrixOrderPrepend));
    g.Noteaza(GdipSetSmoothingMode(g.g, Gdiplus::SmoothingModeAntiAlias));
    g.Noteaza(GdipSetPixelOffsetMode(g.g, Gdiplus::PixelOffsetModeHighQuality));
    g.Noteaza(GdipSetInterpolationMode(g.g, Gdiplus::InterpolationModeHighQualityBicubic));
    g.Noteaza(GdipSetTextRenderingHint(g.g, Gdiplus::TextRenderingHintAntiAlias));
    return true;
}

void CopiazaPixeli(HDC destinatie, HDC sursa, int latime, int inaltime) {
    BitBlt(destinatie, 0, 0, latime, inaltime, sursa, 0, 0, SRCCOPY);
}

// Brings strat to cheie, unless it is there already: a copy of the pixels beneath it with
// deseneaza's part drawn over them.
template <typename Desen>
bool Actualizeaza(StratCadru& strat, CacheCadru& cache, HDC dedesubt, int latime, int inaltime, float scara,
                  const std::string& cheie, Desen deseneaza) {
    if (strat.Actual(latime, inaltime, cheie)) return true;
    if (!strat.Pregateste(latime, inaltime)) return false;
    CopiazaPixeli(strat.suprafata.Dc(), dedesubt, latime, inaltime);
    GraficaGdi grafica;
    Grafica g;
    if (!GraficaCadru(strat.suprafata.Dc(), scara, cache, grafica, g)) return false;
    deseneaza(g);
    strat.cheie = cheie;
    return true;
}

// The panels' regions are registered while the fixed layer is drawn and kept with it.
void DeseneazaParteaFixa(Grafica& g, const StareAfisata& stare, CacheCadru& cache) {
    for (RegiuneButon& regiune : cache.regiuni) regiune.activ = false;
    DeseneazaBaraTitlu(g, stare);
    DeseneazaNoutati(g, stare);
    DeseneazaPanouServer(g, stare);
    cache.fix.margineButoane = DeseneazaZonaStareFixa(g, stare);
    // Before the percentage, bar and detail line, which it never overlaps.
    DeseneazaButonJoaca(g, stare);
    std::copy(std::begin(cache.regiuni), std::end(cache.regiuni), std::begin(cache.fix.regiuni));
}

bool DeseneazaStraturile(int latime, int inaltime, float scara, const StareAfisata& stare, CacheCadru& cache) {
    if (!cache.fundal.bitmap) return false;
    const CheieCadru parti = CheiaCadrului(stare, scara, latime, inaltime, citesteTick(), momentPornire);
    std::string cheie = parti.parteFixa;
    if (!Actualizeaza(cache.fix, cache, cache.fundal.suprafata.Dc(), latime, inaltime, scara, cheie,
                      [&stare, &cache](Grafica& g) { DeseneazaParteaFixa(g, stare, cache); }))
        return false;
    const std::int32_t faza = parti.fazaAnimatie;
    cheie += parti.procentSiBara;
    if (!Actualizeaza(cache.progres, cache, cache.fix.suprafata.Dc(), latime, inaltime, scara, cheie,
                      [&stare, faza](Grafica& g) { DeseneazaProcentSiBara(g, stare, faza); }))
        return false;
    cheie += parti.detaliu;
    const float margineButoane = cache.fix.margineButoane;
    return Actualizeaza(cache.complet, cache, cache.progres.suprafata.Dc(), latime, inaltime, scara, cheie,
                        [&stare, margineButoane](Grafica& g) { DeseneazaDetaliu(g, stare, margineButoane); });
}

}  // namespace

void DeseneazaCadrulFaraStraturi(HDC dc, int latime, int inaltime, float scara, const StareAfisata& stare,
                                 CacheCadru& cache) {
    AsiguraFundalul(latime, inaltime, scara, cache);
    // The cache pixel for pixel: one GDI copy, far cheaper than a GDI+ image draw.
    if (cache.fundal.bitmap) CopiazaPixeli(dc, cache.fundal.suprafata.Dc(), latime, inaltime);

    GraficaGdi grafica;
    Grafica g;
    if (!GraficaCadru(dc, scara, cache, grafica, g)) return;
    for (RegiuneButon& regiune : cache.regiuni) regiune.activ = false;
    // Later panels paint over earlier ones.
    DeseneazaBaraTitlu(g, stare);
    DeseneazaNoutati(g, stare);
    DeseneazaPanouServer(g, stare);
    DeseneazaZonaStare(g, stare);
    DeseneazaButonJoaca(g, stare);
}

std::int32_t ButonLaPunct(int x, int y, const StareAfisata& stare, const CacheCadru& cache) {
    return ButonLaPunct(cache.regiuni, x, y, stare);
}

void DeseneazaCadrul(HDC dc, int latime, int inaltime, float scara, const StareAfisata& stare, CacheCadru& cache) {
    AsiguraFundalul(latime, inaltime, scara, cache);
    if (!DeseneazaStraturile(latime, inaltime, scara, stare, cache)) {
        // Without room for the layers the frame is drawn straight onto dc.
        cache.ElibereazaStraturile();
        DeseneazaCadrulFaraStraturi(dc, latime, inaltime, scara, stare, cache);
        return;
    }
    std::copy(std::begin(cache.fix.regiuni), std::end(cache.fix.regiuni), std::begin(cache.regiuni));
    CopiazaPixeli(dc, cache.complet.suprafata.Dc(), latime, inaltime);
}
