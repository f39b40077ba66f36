/*
 * Fills and outlines shapes through the flat GDI+ functions. Each call makes its own brush or pen,
 * held by a handle local to that call, so no drawing tool is shared between shapes. The status of
 * each creation and drawing call goes to g.Noteaza, and a shape whose brush or pen could not be
 * made is skipped. InregistreazaRegiune draws nothing and only records a clickable rectangle.
 */
#include "interfata/Forme.h"

#include <vector>

#include "interfata/ObiecteGdiPlus.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

using Pensula = PensulaGdi<GpBrush>;

// p stays null when creation fails, and the helpers below test the handle before drawing with it.
Pensula PensulaPlina(Grafica& g, ARGB culoare) {
    GpSolidFill* p = nullptr;
    g.Noteaza(GdipCreateSolidFill(culoare, &p));
    return Pensula(p);
}

Pensula PensulaGradient(Grafica& g, const Gradient& d) {
    GpLineGradient* p = nullptr;
    // de and la set the direction and length of the gradient, and WrapModeTile repeats it beyond
    // them, so the pair should enclose the shape. The play hexagon spans y 530.5 to 592.5 and its
    // gradient 530 to 593.
    g.Noteaza(GdipCreateLineBrush(&d.de, &d.la, d.inceput, d.sfarsit, WrapModeTile, &p));
    Pensula pensula(p);
    // The stops replace the two end colours given above. GDI+ accepts them only if the first
    // position is 0 and the last is 1.
    if (p != nullptr && d.opriri > 0) {
        std::vector<ARGB> culori;
        std::vector<REAL> pozitii;
        for (std::size_t i = 0; i < d.opriri; ++i) {
            culori.push_back(d.amestec[i].culoare);
            pozitii.push_back(d.amestec[i].pozitie);
        }
        g.Noteaza(GdipSetLinePresetBlend(p, culori.data(), pozitii.data(), static_cast<INT>(d.opriri)));
    }
    return pensula;
}

// Shared by the solid and gradient overloads. The brush they pass is a temporary, which lives
// until this call has returned.
void UmpleDreptunghiCu(Grafica& g, const Pensula& p, float x, float y, float latime, float inaltime) {
    if (p) g.Noteaza(GdipFillRectangle(g.g, p.Get(), x, y, latime, inaltime));
}

void UmplePoligonCu(Grafica& g, const Pensula& p, const PointF* puncte, int numar) {
    // With the alternate mode, an outline that crosses itself leaves its doubly enclosed parts
    // unfilled.
    if (p) g.Noteaza(GdipFillPolygon(g.g, p.Get(), puncte, numar, FillModeAlternate));
}

void UmpleCaleCu(Grafica& g, const Pensula& p, GpPath* cale) {
    if (p) g.Noteaza(GdipFillPath(g.g, p.Get(), cale));
}

CreionGdi CreionPlin(Grafica& g, ARGB culoare, float grosime) {
    CreionGdi c;
    // UnitWorld makes the thickness follow the world transform: a width of 1.5 at scale 2 covers 3
    // pixels.
    g.Noteaza(GdipCreatePen1(culoare, grosime, UnitWorld, c.Adresa()));
    return c;
}

}  // namespace

void UmpleDreptunghi(Grafica& g, float x, float y, float latime, float inaltime, ARGB culoare) {
    UmpleDreptunghiCu(g, PensulaPlina(g, culoare), x, y, latime, inaltime);
}

void UmpleDreptunghi(Grafica& g, float x, float y, float latime, float inaltime, const Gradient& gradient) {
    UmpleDreptunghiCu(g, PensulaGradient(g, gradient), x, y, latime, inaltime);
}

void ConturDreptunghi(Grafica& g, float x, float y, float latime, float inaltime, ARGB culoare, float grosime) {
    const CreionGdi c = CreionPlin(g, culoare, grosime);
    if (c) g.Noteaza(GdipDrawRectangle(g.g, c.Get(), x, y, latime, inaltime));
}

void UmpleElipsa(Grafica& g, float x, float y, float latime, float inaltime, ARGB culoare) {
    const Pensula p = PensulaPlina(g, culoare);
    if (p) g.Noteaza(GdipFillEllipse(g.g, p.Get(), x, y, latime, inaltime));
}

void UmplePoligon(Grafica& g, const PointF* puncte, int numar, ARGB culoare) {
    UmplePoligonCu(g, PensulaPlina(g, culoare), puncte, numar);
}

void UmplePoligon(Grafica& g, const PointF* puncte, int numar, const Gradient& gradient) {
    UmplePoligonCu(g, PensulaGradient(g, gradient), puncte, numar);
}

void UmpleCale(Grafica& g, GpPath* cale, ARGB culoare) {
    UmpleCaleCu(g, PensulaPlina(g, culoare), cale);
}

void UmpleCale(Grafica& g, GpPath* cale, const Gradient& gradient) {
    UmpleCaleCu(g, PensulaGradient(g, gradient), cale);
}

void DeseneazaLinie(Grafica& g, float x1, float y1, float x2, float y2, ARGB culoare, float grosime) {
    const CreionGdi c = CreionPlin(g, culoare, grosime);
    if (c) g.Noteaza(GdipDrawLine(g.g, c.Get(), x1, y1, x2, y2));
}

// id is used directly as the index, so it must lie within the array behind g.regiuni. Registering
// an id again replaces its rectangle, and without an array the call does nothing, which lets a
// panel be drawn without clickable regions.
void InregistreazaRegiune(Grafica& g, IdButon id, float x, float y, float latime, float inaltime) {
    if (g.regiuni == nullptr) return;
    g.regiuni[id].activ = true;
    g.regiuni[id].dreptunghi = {x, y, latime, inaltime};
}
