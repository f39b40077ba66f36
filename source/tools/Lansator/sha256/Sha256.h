#pragma once
// SHA-256 (FIPS 180-4); digests are handled as 64 lower-case hexadecimal characters.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "disc/Disc.h"

namespace lansator {

class Sha256 {
public:
    // Compresses whole 64-byte blocks into the state.
    using FunctieCompresie = void (*)(std::uint32_t stare[8], const std::uint8_t* date, std::size_t blocuri);

    // With the compression chosen for this processor.
    Sha256();
    // With the given one (comparisons of the implementations).
    explicit Sha256(FunctieCompresie compresie);
    // Feeds any number of bytes, 0 included.
    void Actualizeaza(const void* date, std::size_t lungime);
    // Finishes the message; the context is spent afterwards.
    std::string HexFinal();

private:
    std::uint32_t stare_[8];
    std::uint64_t octeti_;
    std::uint8_t bloc_[64];
    std::size_t inBloc_;
    FunctieCompresie compresie_;
};

// Digest of bytes in memory (a manifest, a small document), in lower-case hexadecimal.
std::string Sha256Text(const std::string& octeti);

// Digest of a whole file read in 1 MiB blocks. False (hex unchanged) when the file cannot
// be opened or a read fails before the end.
bool Sha256Fisier(Disc& disc, const std::string& cale, std::string& hex);
// The same, asking continua before each read: false stops the reading and the result is false.
bool Sha256Fisier(Disc& disc, const std::string& cale, std::string& hex, const std::function<bool()>& continua);

}  // namespace lansator
