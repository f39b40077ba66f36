#pragma once
// What the launcher knows of its run and of the server at one moment, as a value: what the
// window paints and the console prints.
#include <cstdint>
#include <string>
#include <vector>

#include "comun/DetaliuEroare.h"
#include "comun/Etapa.h"

struct CanalServer {
    std::string nume;
    float incarcare = 0.0f;
};

struct Stire {
    std::string data, titlu, text;
    std::string data_en, titlu_en, text_en;
};

struct InstantaneuStare {
    // The run's part.
    Etapa etapa = Etapa::Pregatire;
    std::int32_t procent = 0;  // within 0..100
    std::uint8_t progresNedeterminat = 1;
    std::string elementCurent;
    std::int64_t octetiFacuti = 0;
    std::int64_t octetiTotal = 0;
    std::int64_t octetiRefolositi = 0;  // taken from older copies of the files
    double viteza = 0.0;
    std::int32_t fisierCurent = 0;
    std::int32_t fisiereTotal = 0;
    std::int32_t alteInZbor = 0;  // entries downloading besides elementCurent
    std::int64_t octetiInstalare = 0;  // above 0: the bytes above count the wire, this the installed size
    std::int32_t tipEroare = FaraEroare;
    std::string textEroare;
    lansator::DetaliuEroare detaliuEroare;  // textEroare as a code and arguments, when known
    std::uint8_t ocupat = 0;
    std::uint8_t inPauza = 0;  // of the run in progress
    // The server's part.
    std::uint8_t stareIncarcata = 0;
    std::uint8_t serverOnline = 0;
    std::int32_t jucatori = 0;
    std::vector<CanalServer> canale;
    std::vector<Stire> noutati;
    std::uint8_t noutatiIncarcate = 0;
};
