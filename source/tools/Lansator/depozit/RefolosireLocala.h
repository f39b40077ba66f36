#pragma once
// Chunks a run needs that the game folder already holds, read there instead of fetched: from a
// file whose recorded digest is one the index describes (unchanged, or moved from another path),
// at the offsets the index gives, and from the old copy of a planned file, cut as the publisher
// cuts and hashed piece by piece. Every chunk is checked against its digest before it is kept.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "comun/Jurnal.h"
#include "depozit/IndexDepozit.h"
#include "stare/StareLocala.h"

namespace lansator {

// A checked chunk in a cache file: its raw bytes in fisiereCache[fisier] from pozitie.
class Disc;

struct LocBucata {
    std::uint32_t fisier = 0;
    std::uint64_t pozitie = 0;
    std::uint32_t octeti = 0;
};

// The files now in the game folder: one whose recorded digest is a patch's base is rebuilt from
// the patch with itself as the reference; their chunks are taken instead of fetched.
struct FisiereLocale {
    std::string radacina;             // the game folder; empty: nothing local is used
    const StareLocala* stare = nullptr;
    std::function<bool()> continua;   // false once the run is cancelled; may be empty
};

struct RaportRefolosire {
    long long octetiFisiere = 0;     // raw bytes of chunks read from files the index describes
    long long octetiCopiiVechi = 0;  // and from old copies of planned files
    int bucati = 0;
    int refuzate = 0;  // read locally with another digest (a stale record): fetched instead
    int copiiTaiate = 0;
};

// A planned file's old copy is cut only when it has more than one chunk (a changed file of one
// chunk shares none) and the stored bytes of its chunks still to fetch are at least
// kOctetiMinimiCopieVeche and 1/kRaportCopieVeche of the old copy: reading and hashing it must
// cost less than what it may spare on the wire.
inline constexpr std::uint64_t kOctetiMinimiCopieVeche = 4096;
inline constexpr std::uint64_t kRaportCopieVeche = 64;

// For each chunk b with ceruta[b] and locuri[b].fisier == fara found locally: its bytes appended
// to cache (the cache file fisierCache) and locuri[b] set. planificate: the index files whose
// chunks the run plans. False when cancelled.
bool RefolosesteLocal(Disc& disc, const IndexDepozit& index, const std::vector<std::uint32_t>& planificate,
                      const std::vector<bool>& ceruta, const FisiereLocale& locale, std::FILE* cache,
                      std::uint32_t fisierCache, std::uint32_t fara, std::vector<LocBucata>& locuri,
                      RaportRefolosire& raport, IJurnal& jurnal);

}  // namespace lansator
