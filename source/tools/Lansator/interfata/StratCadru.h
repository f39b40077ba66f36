#pragma once
// A cached layer of the frame at the window's pixel size: drawn again only when the inputs
// that shape it change, and kept with the clickable regions its panels registered.
#include <string>

#include "interfata/ObiecteGdiPlus.h"
#include "interfata/ResurseGrafice.h"
#include "interfata/SuprafataMemorie.h"
#include "prezentare/Controale.h"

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

// What a window keeps from one frame to the next, made by the frame composition: one per window
// (or per test, capture, benchmark), on the thread that draws. Its GDI+ objects must go before
// GDI+ shuts down: Elibereaza before OpresteGrafica.
struct CacheCadru {
    // The background at the window's pixel size.
    CacheFundal fundal;
    // The whole picture, without the logo, at 166 x 103: the panels' blurred backdrop.
    BitmapGdi fundalEstompat;
    // Each layer a copy of the one before with more drawn over it; dropped with the background.
    // The background with every panel but the percentage, bar and detail line.
    StratCadru fix;
    // With the percentage and the bar.
    StratCadru progres;
    // The whole last frame, with the detail line.
    StratCadru complet;
    // Indexed by IdButon; cleared at the start of every frame's panel pass and filled by the
    // panels, so it always describes the last frame drawn.
    RegiuneButon regiuni[NumarRegiuni];

    void ElibereazaStraturile() noexcept;
    void Elibereaza() noexcept;
};
