#pragma once
// The window's own state: its copy of the launcher's record, its scale, its transient notice
// and what it keeps between frames.
#include <windows.h>

#include <atomic>
#include <cstdint>

#include "aplicatie/BaraActivitati.h"
#include "aplicatie/Sincronizari.h"
#include "interfata/StratCadru.h"
#include "prezentare/CheieCadru.h"
#include "prezentare/EstimareViteza.h"
#include "prezentare/StareAfisata.h"
#include "rulare/StareLansator.h"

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
    // The record the window shows; null shows nothing new (the capture's own state).
    lansator::StareLansator* stare = nullptr;
    // A change of the record has been posted to the window and not yet taken: later changes
    // post nothing more.
    std::atomic<bool> schimbareInAsteptare{false};
};

// The message a change of the record posts to the window.
inline constexpr UINT kMesajStareSchimbata = WM_APP + 1;
// Makes every change of stare wake the window fereastra once: posts kMesajStareSchimbata unless
// one is waiting. From any thread; the window takes it with CopiazaStareaAfisata.
void TrezesteFereastraLaSchimbari(lansator::StareLansator& stare, HWND fereastra, StareFereastra& stareFereastra);

// Copies the record's value into fereastra.afisata, looks for config.exe again when a run has
// just ended ready to play, then advances the clock (below).
void CopiazaStareaAfisata(StareFereastra& fereastra);
// What changes with time alone: the speed shown and the transient notice's end.
void AvanseazaTimpul(StareFereastra& fereastra);

// Shows the text table entry idText for 6000 ms in place of the detail line.
void AfiseazaMesaj(StareFereastra& fereastra, std::int32_t idText);
