#pragma once
// The previous manifest, read for the digests of files that did not change since.
#include <cstdint>
#include <map>
#include <string>

namespace publicare {

struct AmprentaAnterioara {
    std::int64_t octeti = 0;
    std::int64_t timp = 0;
    std::string sha256;  // lower case
};

// Entries the launcher accepts and that carry a recorded time and a hexadecimal digest,
// by path. False (with eroare) when the file cannot be read or the launcher rejects it.
bool CitesteManifestAnterior(const std::string& cale, std::map<std::string, AmprentaAnterioara>& amprente,
                             std::string& eroare);

}  // namespace publicare
