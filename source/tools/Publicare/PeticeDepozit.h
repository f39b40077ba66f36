#pragma once
// Patches from a file's versions in the last releases to its version in this one, computed from
// the old versions the store's packs hold. A patch is kept only when it is shorter than the
// stored chunks of the new version that the old one does not have.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "DepozitAnterior.h"
#include "ScriereDepozit.h"

namespace publicare {

struct PeticScris {
    std::string cale;  // of the new file
    lansator::PeticIndex petic;  // fisier not yet set
};

// bucatiFisiere[i]: digests of fisiere[i]'s chunks; stocati: the stored size of each of them.
// Patches already in the store (same pair of digests) are reused as they are. faraBaza counts the
// patches not made because the packs no longer hold the old version.
bool ScriePeticele(const std::vector<FisierDepozit>& fisiere,
                   const std::vector<std::vector<lansator::DigestSha256>>& bucatiFisiere,
                   const std::map<lansator::DigestSha256, std::uint32_t>& stocati, const DepozitAnterior& anterior,
                   const OptiuniDepozit& optiuni, std::vector<PeticScris>& petice, std::size_t& faraBaza,
                   std::string& eroare);

}  // namespace publicare
