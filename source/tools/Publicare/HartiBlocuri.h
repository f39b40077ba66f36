#pragma once
// Block maps of the large files of a release, written beside the manifest as
// <dosar>/<sha256 of the file>.map: identical files share one map, and the maps of earlier
// releases stay valid for them. A map already there for a digest is kept, without reading the
// file again.
#include <cstdint>
#include <string>
#include <vector>

namespace publicare {

// The folder's path under the update host's /date base, as the manifest names it.
inline constexpr const char* kDosarHarti = "blocuri";
inline constexpr std::int64_t kPragHartiImplicit = 1048576;

struct SarcinaHarta {
    std::string caleLocala;  // the file
    std::string sha256;      // its digest, lower case
    // Out:
    std::string harta;        // "blocuri/<sha256>.map"
    std::string sha256Harta;  // digest of the map's bytes
    bool refolosita = false;
    std::string eroare;  // empty on success
};

// Works on `fire` threads (0: every core).
void ScrieHartile(std::vector<SarcinaHarta>& sarcini, const std::string& dosar, unsigned fire);

}  // namespace publicare
