#pragma once
// What a frame depends on, layer by layer. Two equal keys draw the same pixels, so the window's
// timer repaints only when the key changes, and each cached layer of the frame is drawn again
// only when its part changes. A field shown on screen enters the key in CheieCadru.cpp alone.
#include <cstdint>
#include <string>

#include "prezentare/StareAfisata.h"

struct CheieCadru {
    int latime = 0;
    int inaltime = 0;
    std::int32_t fazaAnimatie = -1;  // -1 while nothing moves by the clock
    // The background and every panel but what moves with progress: scale, language, stage,
    // pause, server fields and channels, news, the hover and press that show.
    std::string parteFixa;
    // The percentage and the bar besides the stage: progress and the sweep's phase.
    std::string procentSiBara;
    // The detail line besides the stage, language and pause: counters, speed, the current item,
    // the error and the transient notice.
    std::string detaliu;
    // The pointer's button and press, also where no pixel shows them: each change repaints.
    std::int32_t butonSubCursor = Niciunul;
    std::int32_t butonApasat = Niciunul;
};

// The indeterminate sweep of the progress bar is the one thing drawn from the clock: its phase
// in milliseconds (0..1599), or -1 when the frame shows no sweep.
std::int32_t FazaAnimatie(const StareAfisata& stare, std::uint32_t tick, std::uint32_t moment);

CheieCadru CheiaCadrului(const StareAfisata& stare, float scara, int latime, int inaltime, std::uint32_t tick,
                         std::uint32_t moment);

bool operator==(const CheieCadru& a, const CheieCadru& b);
inline bool operator!=(const CheieCadru& a, const CheieCadru& b) { return !(a == b); }
