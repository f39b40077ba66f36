#pragma once
// What a frame depends on. Two equal keys draw the same pixels, so the window's timer repaints
// only when the key changes: an idle window costs next to nothing.
#include <cstdint>

#include "prezentare/StareAfisata.h"

struct CheieCadru {
    StareAfisata stare;
    float scara = 0.0f;
    int latime = 0;
    int inaltime = 0;
    std::int32_t fazaAnimatie = -1;  // -1 while nothing moves by the clock
};

// The indeterminate sweep of the progress bar is the one thing drawn from the clock: its phase
// in milliseconds (0..1599), or -1 when the frame shows no sweep.
std::int32_t FazaAnimatie(const StareAfisata& stare, std::uint32_t tick, std::uint32_t moment);

CheieCadru CheiaCadrului(const StareAfisata& stare, float scara, int latime, int inaltime, std::uint32_t tick, std::uint32_t moment);

bool operator==(const CheieCadru& a, const CheieCadru& b);
inline bool operator!=(const CheieCadru& a, const CheieCadru& b) { return !(a == b); }
