#pragma once
// What the store already holds: the indexes of the last releases (the one the previous manifest
// names, then each one's predecessor) and the packs on disk they point into.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "depozit/IndexDepozit.h"
#include "depozit/ReferintaDepozit.h"
#include "depozit/Zstd.h"

namespace publicare {

// A chunk as some earlier release stored it.
struct BucataStocata {
    lansator::DigestSha256 pachet{};
    std::uint64_t marimePachet = 0;
    std::uint64_t pozitie = 0;
    std::uint32_t octeti = 0;
    std::uint32_t octetiStocati = 0;
    bool comprimata = false;
    lansator::DigestSha256 sha256{};
    std::vector<BucataStocata> referinte;  // the frame's prefix: earlier chunks of the same pack
};

// Chunk `numar` of the index, with its references.
BucataStocata StocataDin(const lansator::IndexDepozit& index, std::uint32_t numar);

struct DepozitAnterior {
    std::vector<lansator::IndexDepozit> indexuri;  // the newest first
    std::vector<lansator::DigestSha256> digesturi;  // of each index
    // Chunks whose pack is on disk with the size the index gives, by digest.
    std::map<lansator::DigestSha256, BucataStocata> bucati;
};

// `dosar` is the store folder (served as /date/depozit). At most `maxim` indexes; the first one
// must be readable and match the reference (false with eroare otherwise), an older one that is
// gone or damaged ends the chain.
bool CitesteDepozitAnterior(const std::string& dosar, const lansator::ReferintaDepozit& referinta, std::size_t maxim,
                            DepozitAnterior& anterior, std::string& eroare);

std::string CaleInDepozit(const std::string& dosar, const std::string& caleSubDate);

// The raw bytes of a stored chunk, read from its pack (with its references) and checked
// against its digest.
bool CitesteBucata(const std::string& dosar, const BucataStocata& bucata, const lansator::DigestSha256& digest,
                   ZSTD_DCtx_s& context, std::string& octeti, std::string& eroare);

}  // namespace publicare
