#pragma once
// One frame of the window: the cached background and logo, then the panels in design units
// (1000 x 620, scaled to pixels), and the clickable regions they register.
#include <windows.h>

#include <cstdint>

#include "prezentare/StareAfisata.h"

struct Dreptunghi {
    float x = 0.0f, y = 0.0f, latime = 0.0f, inaltime = 0.0f;
};

struct RegiuneButon {
    bool activ = false;
    Dreptunghi dreptunghi;
};

// Indexed by IdButon; cleared at the start of every frame's panel pass and filled by the panels,
// so it always describes the last frame drawn.
constexpr int NumarRegiuni = 16;
extern RegiuneButon regiuniButoane[NumarRegiuni];

// Draws one complete frame of latime x inaltime pixels at scale scara onto dc. What did not
// change since the last frame comes from cached layers (StratCadru.h).
void DeseneazaCadrul(HDC dc, int latime, int inaltime, float scara, const StareAfisata& stare);
// The same frame with every panel drawn onto dc, no layer read or kept: the pixels the cached
// frame must equal, and the way out when a layer cannot be made.
void DeseneazaCadrulFaraStraturi(HDC dc, int latime, int inaltime, float scara, const StareAfisata& stare);

// The button under the design-unit point (x, y), or Niciunul; disabled buttons answer Niciunul.
std::int32_t ButonLaPunct(int x, int y, const StareAfisata& stare);
