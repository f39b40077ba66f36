#pragma once
// Writing the manifest: a stable layout (entries sorted by path as unsigned bytes, fixed key
// order, one-space indentation), written to a ".tmp" side file and then moved into place.
//
// Each entry also carries "timp_modificare", the file's lansator::TimpModificare when it
// was hashed; the launcher ignores it, and the next generation reuses the digest of a file
// whose size and time are unchanged.
#include <cstdint>
#include <string>
#include <vector>

#include "Reguli.h"

namespace publicare {

inline constexpr const char* kCheieTimp = "timp_modificare";

struct IntrarePublicata {
    std::string cale;
    std::int64_t octeti = 0;
    std::string sha256;
    std::int64_t timp = 0;
    AtributeFisier atribute;
    std::string harta;  // block map, "" for none (HartiBlocuri.h)
    std::string sha256Harta;
};

// intrari must already be sorted by path. False (with eroare) when a text is not UTF-8.
bool TextManifest(const std::string& versiune, const std::vector<IntrarePublicata>& intrari, std::string& text,
                  std::string& eroare);

// Writes cale + ".tmp", then renames it onto cale; nothing is left behind on failure.
bool ScrieAtomic(const std::string& cale, const std::string& text, std::string& eroare);

}  // namespace publicare
