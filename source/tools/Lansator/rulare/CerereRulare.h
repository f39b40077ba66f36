#pragma once
// Everything one run needs, fixed when it starts: the worker reads nothing else.
#include <functional>
#include <memory>
#include <string>

#include "comun/ControlRulare.h"
#include "disc/Disc.h"
#include "sincronizare/Sincronizare.h"
#include "transport/GazdaRezerva.h"
#include "transport/IHttp.h"
#include "verificare/Plan.h"

namespace lansator {

enum class ModRulare { Actualizare, Reparare };

// The settings as they were when the run was asked for.
struct SetariRulare {
    std::string urlManifest;  // .../date/manifest.json
    std::string urlBaza;      // .../date, without a trailing "/"
    long long marimeMaximaManifest = 64LL << 20;  // a longer manifest body is unreadable
    unsigned transferuri = kTransferuriImplicite;
    long long limitaViteza = 0;  // bytes per second over all transfers; 0: none
};

// A new client whose every wait the control reaches: each call gives another connection.
using FunctieClientRulare = std::function<std::unique_ptr<IHttp>(ControlRulare& control)>;

// Whether the manifest's exact bytes may be used: semnatura is the served signature (null when
// none was served), raspuns the host that answered the manifest. On false, eroare says why.
using FunctieAcceptareManifest = std::function<bool(const std::string& text, const std::string* semnatura,
                                                    const GazdaRezerva& raspuns, DetaliuEroare& eroare)>;

// Whether the game folder may be written, checked before anything is: false, with the reason in
// eroare, ends the run.
using FunctieVerificareDosar = std::function<bool(const std::string& dosar, DetaliuEroare& eroare)>;

struct CerereRulare {
    ModRulare mod = ModRulare::Actualizare;
    // Only the entries whose path starts with it (a folder ends in "/"); empty: every entry.
    std::string filtruCale;
    std::string dosar;         // the game folder, UTF-8
    Disc* disc = nullptr;      // required: every file of the run goes through it; outlives the run
    std::string caleLansator;  // the running launcher, compared with "Lansator.exe"; empty: none
    SetariRulare setari;
    FunctieClientRulare client;               // required
    FunctieAcceptareManifest acceptaManifest;  // required
    FunctieSpatiuLiber spatiuLiber;            // empty: the engine's own check
    FunctieVerificareDosar verificaDosarul;    // empty: none
    PenalizareCautare penalizareCautare = PenalizareCautare::Necunoscuta;
};

}  // namespace lansator
