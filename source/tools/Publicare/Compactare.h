#pragma once
// publicare compact: what in a store folder no release still served refers to, and its removal.
// A pack, patch or index may go once no manifest that is served (or may be again) names an index
// that refers to it; the manifests given are those.
#include <cstdint>
#include <string>
#include <vector>

#include "CoduriIesire.h"

namespace publicare {

struct RezultatCompactare {
    CodIesire cod = Succes;
    std::string eroare;
    std::vector<std::string> nefolosite;  // paths under the store folder, sorted
    std::uint64_t octeti = 0;             // their size
    std::size_t folosite = 0;             // files the manifests still need
};

// Lists (sterge: removes) the store's files that none of the manifests' indexes refers to. A
// manifest that cannot be read, or whose index cannot, stops it before anything is removed.
// Side files of a publish in progress (".tmp") are never touched.
RezultatCompactare Compacteaza(const std::vector<std::string>& manifeste, const std::string& dosar, bool sterge);

}  // namespace publicare
