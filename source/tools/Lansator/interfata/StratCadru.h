#pragma once
// A cached layer of the frame at the window's pixel size: drawn again only when the inputs
// that shape it change, and kept with the clickable regions its panels registered.
#include <string>

#include "interfata/Cadru.h"
#include "interfata/SuprafataMemorie.h"

struct StratCadru {
    SuprafataMemorie suprafata;
    int latime = 0;
    int inaltime = 0;
    // The inputs the pixels were drawn from; empty while nothing valid is drawn.
    std::string cheie;
    RegiuneButon regiuni[NumarRegiuni];
    // The left edge of the pause / repair / settings row, which the detail line stops before.
    float margineButoane = 0.0f;

    // True when the pixels are those of cheieNoua at this size.
    bool Actual(int latimeNoua, int inaltimeNoua, const std::string& cheieNoua) const;
    // A surface of this size to draw new pixels on, kept when the size is unchanged; the key
    // is cleared until the caller sets it. False when the surface cannot be made.
    bool Pregateste(int latimeNoua, int inaltimeNoua);
    void Elibereaza() noexcept;
};

// Made by the frame composition, each one a copy of the one before with more drawn over it;
// dropped with the background cache, released by OpresteGrafica.
// The background with every panel but the percentage, bar and detail line.
extern StratCadru stratFix;
// With the percentage and the bar.
extern StratCadru stratProgres;
// The whole last frame, with the detail line.
extern StratCadru stratCadru;
