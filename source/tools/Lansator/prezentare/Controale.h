#pragma once
// The window's clickable controls as data: where each one lies on the last frame drawn, which
// of them act in a state, and the hit test that turns a design-unit point into an IdButon.
#include <cstdint>

#include "prezentare/StareAfisata.h"

struct Dreptunghi {
    float x = 0.0f, y = 0.0f, latime = 0.0f, inaltime = 0.0f;
};

struct RegiuneButon {
    bool activ = false;
    Dreptunghi dreptunghi;
};

// A frame's regions are indexed by IdButon; 0 and 12 to 15 are never set.
constexpr int NumarRegiuni = 16;

// Whether the pause, repair or settings button acts in this state. Disabled ones are drawn
// dimmed, and the hit test answers nothing for them.
bool ButonMicActiv(std::int32_t id, const StareAfisata& stare);

// The button of regiuni under the design-unit point (x, y), or Niciunul; inactive regions,
// disabled buttons and the PLAY box's cut corners answer Niciunul.
std::int32_t ButonLaPunct(const RegiuneButon (&regiuni)[NumarRegiuni], int x, int y, const StareAfisata& stare);
