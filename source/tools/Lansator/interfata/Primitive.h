#pragma once
// Text on baselines with letter spacing and alignment, shortening with "…", and the circular
// arrow icon. Everything is in design units on the frame's graphics object, whose transform
// carries the scale.
#include <cstdint>
#include <string>

#include "interfata/Grafica.h"
#include "interfata/Paleta.h"
#include "interfata/ResurseGrafice.h"

struct StilText {
    std::int32_t font = FontSpectral;  // TipFont
    float marime = 0.0f;               // em size in design units
    // Letter spacing as a fraction of marime: every character, the last included, is followed
    // by marime * spatiere. 0 means none.
    float spatiere = 0.0f;
};

enum Aliniere : std::int32_t {
    AliniereStanga = 0,   // x is the left edge
    AliniereDreapta = 1,  // x is the right edge
    AliniereCentru = 2,   // x is the centre
};

// The generic typographic format with NoWrap and MeasureTrailingSpaces; made on first use and
// kept for the life of the process. Null only when GDI+ cannot make it.
Gdiplus::GpStringFormat* FormatText();

// The font's ascent in design units.
float AscendentFont(const StilText& stil);
// The advance width in design units; 0 for an empty text.
float MasoaraText(Grafica& g, const std::wstring& text, const StilText& stil);
// Draws text on the baseline y; returns its width (0, and nothing drawn, for an empty text).
float DeseneazaText(Grafica& g, const std::wstring& text, const StilText& stil, float x, float y,
                    Gdiplus::ARGB culoare, Aliniere aliniere);
// The text if it fits in latimeMaxima, else its longest prefix that fits with "…" appended
// ("…" alone when nothing fits).
std::wstring Abreviaza(Grafica& g, const std::wstring& text, const StilText& stil, float latimeMaxima);

// The repair and retry icon: an arc open at the top with an arrow head at its start.
void DeseneazaSageataCirculara(Grafica& g, Gdiplus::ARGB culoare, float cx, float cy, float raza, float grosime);
