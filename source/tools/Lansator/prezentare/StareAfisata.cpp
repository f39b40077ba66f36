/*
 * Decides which stages end a run; reaching one of them is the sole condition for the game being
 * available.
 */
#include "prezentare/StareAfisata.h"

bool EtapaDeSfarsit(Etapa etapa) {
    switch (etapa) {
        case Etapa::Gata:
        case Etapa::FaraConexiune:
        case Etapa::JocPornit:
        case Etapa::Eroare:
            return true;
        default:
            return false;
    }
}

bool JocDisponibil(const StareAfisata& stare) { return EtapaDeSfarsit(stare.etapa); }
