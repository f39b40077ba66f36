#pragma once
// Writing the manifest: a stable layout (entries sorted by path as unsigned bytes, fixed key
// order, one-space indentation), written to a ".tmp" side file and then moved into place.
//
// What the file system said of each file when it was read (FapteDisc) goes to a side file beside
// the manifest, OUT + ".fapte", for a later generation asked to reuse digests: the published
// manifest stays the same for the same files, whatever folder they were built in.
#include <cstdint>
#include <string>
#include <vector>

#include "depozit/ReferintaDepozit.h"

#include "FapteDisc.h"
#include "Reguli.h"

namespace publicare {

inline constexpr const char* kSufixFapte = ".fapte";
inline constexpr const char* kCheieNumar = "numar";
inline constexpr const char* kCheieTimp = "timp_modificare";
inline constexpr const char* kCheieSchimbare = "timp_schimbare";
inline constexpr const char* kCheieInod = "inod";

struct IntrarePublicata {
    std::string cale;
    std::string sha256;
    FapteDisc fapte;
    AtributeFisier atribute;
    std::string harta;  // block map, "" for none (HartiBlocuri.h)
    std::string sha256Harta;
};

// intrari must already be sorted by path. False (with eroare) when a text is not UTF-8.
// depozit, when given, names the release's content store under the key "depozit".
bool TextManifest(const std::string& versiune, std::int64_t numar, const std::vector<IntrarePublicata>& intrari,
                  const lansator::ReferintaDepozit* depozit, std::string& text, std::string& eroare);

// The side file: {"fisiere": [{"cale", "sha256", "octeti", "timp_modificare", "timp_schimbare",
// "inod"}, ...]}, times in Unix nanoseconds, 0 for what the system does not keep.
bool TextFapte(const std::vector<IntrarePublicata>& intrari, std::string& text, std::string& eroare);

// Writes cale + ".tmp", then renames it onto cale; nothing is left behind on failure.
bool ScrieAtomic(const std::string& cale, const std::string& text, std::string& eroare);

}  // namespace publicare
