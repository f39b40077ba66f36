#pragma once
// The window's own state: its copy of the shared state, its scale, its transient notice and
// what it keeps between frames.
#include <windows.h>

#include <cstdint>

#include "aplicatie/BaraActivitati.h"
#include "aplicatie/Sincronizari.h"
#include "aplicatie/StareComuna.h"
#include "interfata/StratCadru.h"
#include "prezentare/CheieCadru.h"
#include "prezentare/EstimareViteza.h"
#include "prezentare/StareAfisata.h"

// One per window, used by its thread only: the window procedure reaches its own through
// GWLP_USERDATA; the capture, the console program and the tests make their own.
struct StareFereastra {
    StareAfisata afisata;
    // Tick count at which the transient notice ends.
    DWORD expirareMesaj = 0;
    // Interface scale factor, within 1..3.
    float scara = 1.0f;
    // The key of the frame on screen; the timer repaints only when the next one differs.
    CheieCadru cheieAfisata;
    // The last frame's layers and clickable regions; released before GDI+ shuts down.
    CacheCadru cadru;
    // The speed shown, steady over the last seconds.
    EstimareViteza estimare;
    BaraActivitati baraActivitati;
    // The runs the window's buttons start, pause and repair; null where no run is started
    // (the capture).
    Sincronizari* sincronizari = nullptr;
};

// Copies stareComuna into fereastra.afisata under one hold of the lock, clamps the percentage,
// reads the pause request, looks for config.exe again when a run has just ended ready to play,
// and expires the transient notice.
void CopiazaStareaAfisata(StareFereastra& fereastra);

// Shows the text table entry idText for 6000 ms in place of the detail line.
void AfiseazaMesaj(StareFereastra& fereastra, std::int32_t idText);
