#pragma once
// What the download driver takes (OptiuniTransfer) and gives back (RezultatSincronizare).
#include <functional>
#include <memory>
#include <string>

#include "comun/DetaliuEroare.h"
#include "transport/IHttp.h"

namespace lansator {

struct RezultatSincronizare {
    bool reusit = false;
    int fisiereDescarcate = 0;
    long long octetiDescarcati = 0;
    int cod = 0;             // of the failed entry
    DetaliuEroare detaliu;   // of the failed entry, without its path
    std::string caleEsuata;  // path of the failed entry
    int codSistem = 0;
    long long octetiRefolositi = 0;  // taken from older copies instead of downloaded
    // The run was cancelled: the files finished are in place and in the saved state, and the
    // side file of the entry in flight is kept for the next run to resume.
    bool anulat = false;

    std::string Mesaj() const { return TextDetaliu(detaliu); }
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

}  // namespace lansator
