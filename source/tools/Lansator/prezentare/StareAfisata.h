#pragma once
// What the window shows: the stage, the progress, the server and the news, in one record the
// window thread copies from the shared state and painting and the hit test read.
#include <cstdint>
#include <string>
#include <vector>

#include "comun/DetaliuEroare.h"
#include "comun/Etapa.h"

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

struct CanalServer {
    std::string nume;
    float incarcare = 0.0f;
};

struct Stire {
    std::string data, titlu, text;
    std::string data_en, titlu_en, text_en;
};

struct StareAfisata {
    std::int32_t limba = 0;  // 0 Romanian, 1 English
    Etapa etapa = Etapa::Pregatire;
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
    std::int32_t alteInZbor = 0;  // entries downloading besides elementCurent
    std::int32_t tipEroare = FaraEroare;
    std::string textEroare;
    lansator::DetaliuEroare detaliuEroare;  // textEroare as a code and arguments, when known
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

// The stage's number in the console's and the log's lines.
std::int32_t CodEtapa(Etapa etapa);
// The stage's name as declared above ("Conectare"), or "?" for a number outside the list.
const char* NumeEtapa(Etapa etapa);

// The run has ended (Gata, FaraConexiune, JocPornit or Eroare): PLAY is available.
bool EtapaDeSfarsit(Etapa etapa);
bool JocDisponibil(const StareAfisata& stare);
