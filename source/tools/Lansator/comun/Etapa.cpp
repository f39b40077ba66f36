/*
 * Gives a stage its printed number, which is the enum value itself, and its name.
 */
#include "comun/Etapa.h"

std::int32_t CodEtapa(Etapa etapa) { return static_cast<std::int32_t>(etapa); }

const char* NumeEtapa(Etapa etapa) {
    // With no default case, a compiler that warns about unhandled enum values can point out a new
    // stage lacking a name here.
    switch (etapa) {
        case Etapa::Pregatire: return "Pregatire";
        case Etapa::Conectare: return "Conectare";
        case Etapa::Verificare: return "Verificare";
        case Etapa::Reparare: return "Reparare";
        case Etapa::Descarcare: return "Descarcare";
        case Etapa::DescarcareLansator: return "DescarcareLansator";
        case Etapa::Gata: return "Gata";
        case Etapa::FaraConexiune: return "FaraConexiune";
        case Etapa::JocPornit: return "JocPornit";
        case Etapa::Eroare: return "Eroare";
    }
    return "?";
}
