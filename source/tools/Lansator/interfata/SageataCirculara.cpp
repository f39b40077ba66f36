/*
 * Draws a circular arrow from two GDI+ shapes in one colour: a stroked arc that is open at the
 * top, and a filled triangle placed at the end where the arc starts.
 */
#include "interfata/Primitive.h"

using namespace Gdiplus::DllExports;

void DeseneazaSageataCirculara(Grafica& g, Gdiplus::ARGB culoare, float cx, float cy, float raza, float grosime) {
    CreionGdi creion;
    if (g.Noteaza(GdipCreatePen1(culoare, grosime, Gdiplus::UnitWorld, creion.Adresa())) == Gdiplus::Ok) {
        // From -60 degrees clockwise through 290: a 70-degree gap at the top.
        g.Noteaza(GdipDrawArc(g.g, creion.Get(), cx - raza, cy - raza, 2 * raza, 2 * raza, -60.0f, 290.0f));
    }
    // The tip sits on the arc's start.
    const float px = cx + 0.5f * raza;
    // The factors 0.5 and 0.8660254 are the cosine and sine of 60 degrees. With centre (100, 100)
    // and radius 10 the tip is at (105, 91.34).
    const float py = cy - 0.8660254f * raza;
    const Gdiplus::PointF varfuri[3] = {
        Gdiplus::PointF(px + 0.75f * raza, py - 0.05f * raza),
        Gdiplus::PointF(px - 0.15f * raza, py - 0.75f * raza),
        Gdiplus::PointF(px - 0.05f * raza, py + 0.55f * raza),
    };
    PensulaGdi<Gdiplus::GpSolidFill> pensula;
    if (g.Noteaza(GdipCreateSolidFill(culoare, pensula.Adresa())) == Gdiplus::Ok) {
        g.Noteaza(GdipFillPolygon(g.g, pensula.Get(), varfuri, 3, Gdiplus::FillModeAlternate));
    }
}
