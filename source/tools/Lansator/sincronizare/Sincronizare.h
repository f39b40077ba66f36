#pragma once
// Carries out a download plan, several entries at once, keeping the local state current.
#include <functional>
#include <memory>
#include <string>

#include "comun/ControlRulare.h"
#include "comun/Jurnal.h"
#include "stare/StareLocala.h"
#include "transport/IHttp.h"
#include "verificare/Plan.h"
#include "verificare/Progres.h"

namespace lansator {

struct RezultatSincronizare {
    bool reusit = false;
    int fisiereDescarcate = 0;
    long long octetiDescarcati = 0;
    int cod = 0;             // of the failed entry
    std::string mesaj;       // of the failed entry
    std::string caleEsuata;  // path of the failed entry
    int codSistem = 0;
    long long octetiRefolositi = 0;  // taken from older copies instead of downloaded
    // The run was cancelled: the files finished are in place and in the saved state, and the
    // side file of the entry in flight is kept for the next run to resume.
    bool anulat = false;
};

// A monotonic clock in nanoseconds.
using FunctieCeas = std::function<long long()>;

inline constexpr unsigned kTransferuriImplicite = 4;
inline constexpr unsigned kTransferuriMaxime = 8;  // connections to one host that operators tolerate

// A new client for one transfer: each transfer has its own connection and client.
using FunctieClientHttp = std::function<std::unique_ptr<IHttp>()>;
// Free bytes on the volume that holds radacina (which may not exist yet) and that volume's name
// as the player knows it; false when the system cannot tell.
using FunctieSpatiuLiber = std::function<bool(const std::string& radacina, long long& liberi, std::string& volum)>;

struct OptiuniTransfer {
    FunctieClientHttp client;  // required
    unsigned transferuri = kTransferuriImplicite;  // taken within 1..kTransferuriMaxime
    long long limitaViteza = 0;  // bytes per second over all transfers together; 0: none
    FunctieSpatiuLiber spatiuLiber;  // empty: SpatiuLiberDisc
    FunctieCeas ceas;                // measures the speed; empty: std::chrono::steady_clock
};

// Carries out the plan with up to optiuni.transferuri entries downloading at once, in the plan's
// order, each through IncearcaDescarcareaPeBlocuri on its own client, and keeps the local state
// current. control pauses them (each resumes with a range), the local work in them (hashing,
// copying from an old copy) and the waits between attempts, and cancels them all. Before the
// first download the plan is checked against the free space. The first failing entry ends the
// run once the entries in flight finished or stopped at their next block (their side files
// kept). A host that answers 503, or refuses a connection, while
// several are open leaves fewer transfers for the rest of the run. Progress counts the bytes of
// every entry in flight, never less than it reported before; fisierCurent counts the finished
// entries. jurnal gets the failed entry, every retry and restart from zero, and every failed
// state save.
RezultatSincronizare Sincronizeaza(const OptiuniTransfer& optiuni, const std::string& radacina,
                                   const std::string& versiuneNoua, Plan& plan, StareLocala& stare,
                                   bool marcheazaVersiunea, const FunctieProgres& laProgres,
                                   ControlRulare* control = nullptr, IJurnal& jurnal = JurnalNul());

}  // namespace lansator
