#pragma once
// Filled and outlined shapes in design units, as the panels draw them. Brushes and pens live
// for one call; failures are recorded on the graphics wrapper and drawing goes on.
#include <cstddef>

#include "interfata/Grafica.h"
#include "prezentare/StareAfisata.h"

// One colour of a gradient's preset blend, at a position from 0 to 1.
struct OprireGradient {
    float pozitie;
    Gdiplus::ARGB culoare;
};

// A linear gradient from de to la; with a preset blend the stops replace the two end colours.
struct Gradient {
    Gdiplus::PointF de, la;
    Gdiplus::ARGB inceput, sfarsit;
    const OprireGradient* amestec = nullptr;
    std::size_t opriri = 0;
};

void UmpleDreptunghi(Grafica& g, float x, float y, float latime, float inaltime, Gdiplus::ARGB culoare);
void UmpleDreptunghi(Grafica& g, float x, float y, float latime, float inaltime, const Gradient& gradient);
void ConturDreptunghi(Grafica& g, float x, float y, float latime, float inaltime, Gdiplus::ARGB culoare,
                      float grosime);
void UmpleElipsa(Grafica& g, float x, float y, float latime, float inaltime, Gdiplus::ARGB culoare);
void UmplePoligon(Grafica& g, const Gdiplus::PointF* puncte, int numar, Gdiplus::ARGB culoare);
void UmplePoligon(Grafica& g, const Gdiplus::PointF* puncte, int numar, const Gradient& gradient);
void UmpleCale(Grafica& g, Gdiplus::GpPath* cale, Gdiplus::ARGB culoare);
void UmpleCale(Grafica& g, Gdiplus::GpPath* cale, const Gradient& gradient);
void DeseneazaLinie(Grafica& g, float x1, float y1, float x2, float y2, Gdiplus::ARGB culoare, float grosime);

// Marks a button's clickable rectangle for this frame.
void InregistreazaRegiune(Grafica& g, IdButon id, float x, float y, float latime, float inaltime);
