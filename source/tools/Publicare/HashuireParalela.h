#pragma once
// Hashing many files on all cores: a pool of threads over one queue, largest files first,
// so that one big file started last does not leave the other cores idle at the end.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace publicare {

struct SarcinaHash {
    std::string caleLocala;
    std::int64_t octeti = 0;
    std::string sha256;  // filled in when reusit
    bool reusit = false;
};

// Called on the calling thread about ten times a second while the pool works, and once at
// the end: bytes of the files done so far, and of all files.
using FunctieProgres = std::function<void(std::int64_t facuti, std::int64_t total)>;

// fire = 0 uses every core. Returns true when every file was hashed.
bool HashuiesteInParalel(std::vector<SarcinaHash>& sarcini, unsigned fire, const FunctieProgres& laProgres);

}  // namespace publicare
