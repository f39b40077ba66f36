#pragma once
// What the window shows: the stage, the progress, the server and the news, in one record the
// window thread copies from the launcher's state record and painting and the hit test read.
#include <cstdint>
#include <string>
#include <vector>

#include "rulare/InstantaneuStare.h"

enum IdButon : std::int32_t {
    Niciunul = 0,
    BaraTitlu = 1,
    Minimizeaza = 2,
    Inchide = 3,
    Limba = 4,
    Site = 5,
    Discord = 6,
    Cont = 7,
    Pauza = 8,
    Repara = 9,
    Setari = 10,
    Joaca = 11,
};

// The record's value as the window copied it, and what only the window keeps.
struct StareAfisata : InstantaneuStare {
    std::int32_t limba = 0;  // 0 Romanian, 1 English
    std::uint8_t areConfig = 0;
    std::int32_t mesajTemporar = -1;  // text id of the transient notice, -1 for none
    std::int32_t butonSubCursor = Niciunul;
    std::int32_t butonApasat = Niciunul;
};

// The run has ended (Gata, FaraConexiune, JocPornit or Eroare): PLAY is available.
bool EtapaDeSfarsit(Etapa etapa);
bool JocDisponibil(const StareAfisata& stare);
