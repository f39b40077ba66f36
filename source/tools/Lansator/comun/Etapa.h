#pragma once
// Where a run is, and what kind of failure ended it: what the window, the console and the log
// show of a run.
#include <cstdint>

// The stage of a run. Its number is what the console and the log print ("etapa 4").
enum class Etapa : std::int32_t {
    Pregatire = 0,
    Conectare = 1,
    Verificare = 2,
    Reparare = 3,
    Descarcare = 4,
    DescarcareLansator = 5,
    Gata = 6,
    FaraConexiune = 7,
    JocPornit = 8,
    Eroare = 9,
};

// A busy run in this stage may replace any file of the game folder at any moment: Settings
// (config.exe) is not started then, or the run would meet it running.
inline bool InlocuiesteFisiere(bool ocupat, Etapa etapa) { return ocupat && etapa == Etapa::Descarcare; }

enum TipEroare : std::int32_t { FaraEroare = 0, ServerIndisponibil = 1, FisierNeadus = 2 };

// The stage's number in the console's and the log's lines.
std::int32_t CodEtapa(Etapa etapa);
// The stage's name as declared above ("Conectare"), or "?" for a number outside the list.
const char* NumeEtapa(Etapa etapa);
