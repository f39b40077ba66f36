#pragma once
// publicare check: what the launcher would make of a manifest, and whether a folder holds
// exactly the files it lists.
#include <string>
#include <vector>

#include "CoduriIesire.h"

namespace publicare {

struct OptiuniVerificare {
    std::string manifest;
    std::string baza = "https://update.example/date";  // base URL handed to the launcher's parser
    std::string dosar;   // "" for no folder comparison
    bool extra = false;  // files of the folder missing from the manifest count as differences
    std::string cheiePublica;  // key file: manifest + ".sig" must be a signature by it; "" for no check
    unsigned fire = 0;
};

struct RezultatVerificare {
    CodIesire cod = Succes;
    std::vector<std::string> linii;  // the report, one finding per line
};

// Succes only when the launcher accepts every entry, the folder (if any) matches and the
// signature (if asked for) is by the key; a bad signature outranks differences.
RezultatVerificare Verifica(const OptiuniVerificare& optiuni);

}  // namespace publicare
