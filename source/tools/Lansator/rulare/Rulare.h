#pragma once
// One whole update of the game folder: manifest, signature, serial, plan, the next launcher,
// the transfers. Portable: the client, the signature check and the report are injected.
#include <string>

#include "comun/ControlRulare.h"
#include "comun/Etapa.h"
#include "comun/Jurnal.h"
#include "rulare/CerereRulare.h"
#include "rulare/RaportRulare.h"
#include "sincronizare/Sincronizare.h"

namespace lansator {

// The signature beside the manifest: manifest URL + this suffix.
inline constexpr const char kSufixSemnaturaManifest[] = ".sig";

struct RezultatRulare {
    Etapa etapa = Etapa::Eroare;  // Gata, FaraConexiune or Eroare
    TipEroare tipEroare = FaraEroare;
    DetaliuEroare detaliu;  // of the failure, with the entry when it names one
    bool anulata = false;
    // Windows refused a permission in the game folder: a copy with administrator rights may
    // finish the run. The run itself never restarts anything.
    bool cereElevare = false;
    RezultatSincronizare totaluri;  // what the transfers did

    // The failure's text, for the log and the console.
    std::string TextEroare() const { return TextDetaliu(detaliu); }
};

// control cancels (every phase stops at its next block or wait) and pauses the run. Never
// throws for an expected failure; the caller turns an exception into a failed run.
RezultatRulare Ruleaza(const CerereRulare& cerere, ControlRulare& control, IRaportRulare& raport, IJurnal& jurnal);

}  // namespace lansator
