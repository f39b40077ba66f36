#pragma once
// Walking a release folder: every file it publishes, with its size and times.
//
// Links: a symbolic link to a regular file inside the folder is published with the content
// it points to; a link leaving the folder, a dangling link and a link to a folder are
// refused, as is anything that is neither a file nor a folder.
#include <cstdint>
#include <string>
#include <vector>

#include "FapteDisc.h"

namespace publicare {

struct FisierLansare {
    std::string cale;        // relative, "/"-separated, UTF-8
    std::string caleLocala;  // where to read it
    FapteDisc fapte;
};

struct RezultatParcurgere {
    bool citit = false;                 // false: the folder could not be read (see eroare)
    std::string eroare;
    std::vector<FisierLansare> fisiere;  // sorted by path, as unsigned bytes
    std::vector<std::string> refuzuri;   // "path: reason", one per refused name, sorted
};

// exclusi: absolute paths never published (the manifest being written, its side file and the
// content store's folder with all it holds, when they lie inside the folder).
RezultatParcurgere ParcurgeLansarea(const std::string& dosar, const std::vector<std::string>& exclusi);

}  // namespace publicare
