#pragma once
// How the signed manifest names the release's index: its top-level key "depozit" holds
// {"index": "depozit/index/<sha256>", "sha256": "<sha256>", "octeti": N}. Launchers that do not
// know the key ignore it; the per-file entries stay complete beside it.
#include <cstdint>
#include <string>

#include "depozit/Digest.h"

namespace lansator {

struct ReferintaDepozit {
    std::string index;  // under the /date base; always CaleIndex(sha256)
    DigestSha256 sha256{};
    std::uint64_t octeti = 0;
};

// The reference in a manifest's text. False with an empty eroare when the manifest names no
// store; false with eroare when the key is there but malformed (the store is then not used).
bool CitesteReferintaDepozit(const std::string& textManifest, ReferintaDepozit& referinta, std::string& eroare);

}  // namespace lansator
