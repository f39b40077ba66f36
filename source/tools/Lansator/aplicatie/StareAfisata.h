#pragma once
// The window thread's own copy of the shared state, read by painting and the hit test.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "aplicatie/StareComuna.h"

struct StareAfisata {
    std::int32_t limba = 0;  // 0 Romanian, 1 English
    std::int32_t etapa = Pregatire;
    std::uint8_t inPauza = 0;
    std::uint8_t ocupat = 0;
    std::uint8_t areConfig = 0;
    std::int32_t procent = 0;
    std::uint8_t progresNedeterminat = 1;
    std::string elementCurent;
    std::int64_t octetiFacuti = 0;
    std::int64_t octetiTotal = 0;
    std::int64_t octetiRefolositi = 0;
    double viteza = 0.0;
    std::int32_t fisierCurent = 0;
    std::int32_t fisiereTotal = 0;
    std::int32_t tipEroare = FaraEroare;
    std::string textEroare;
    std::int32_t mesajTemporar = -1;  // text id of the transient notice, -1 for none
    std::uint8_t stareIncarcata = 0;
    std::uint8_t serverOnline = 0;
    std::int32_t jucatori = 0;
    std::vector<CanalServer> canale;
    std::vector<Stire> noutati;
    std::uint8_t noutatiIncarcate = 0;
    std::int32_t butonSubCursor = Niciunul;
    std::int32_t butonApasat = Niciunul;
};

// Window thread only.
extern StareAfisata stareAfisata;
// Tick count at which the transient notice ends.
extern DWORD expirareMesaj;
// Interface scale factor, within 1..3.
extern float scaraCurenta;

// The tick counter; tests replace it to cross the 32-bit wrap.
using FunctieTick = DWORD(WINAPI*)();
extern FunctieTick citesteTick;

// Copies stareComuna under one hold of the lock, clamps the percentage, reads the pause
// request and expires the transient notice.
void CopiazaStareaAfisata();

// PLAY is available in stages 6, 7, 8 and 9.
bool JocDisponibil(const StareAfisata& stare);

// Shows the text table entry idText for 6000 ms in place of the detail line.
void AfiseazaMesaj(std::int32_t idText);
