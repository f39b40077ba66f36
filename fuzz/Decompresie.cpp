// Hostile zstd frames for the store's streaming decompressor (depozit/DecompresorBucati).
// Input: a flags byte (bit 0: stored raw, bit 1: a frame against a fixed reference, as a patch or
// a chunk with references is), two bytes of the declared length (little endian), a byte that
// sets the piece size, then the stored bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "depozit/DecompresorBucati.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* date, std::size_t lungime) {
    if (lungime < 4) return 0;
    const bool bruta = (date[0] & 1) != 0;
    const bool patch = (date[0] & 2) != 0;
    const long long marime = date[1] | (date[2] << 8);
    const std::size_t bucata = date[3] + 1u;
    static const std::string referinta = [] {
        std::string text;
        for (int i = 0; i < 65536; ++i) text += static_cast<char>((i * 7919) >> 5);
        return text;
    }();

    lansator::DecompresorBucati decompresor(patch ? 20 : 17);
    const lansator::BucataAsteptata asteptata{marime, std::string(64, '0'), !bruta};
    if (patch)
        decompresor.IncepePatch(asteptata, referinta.data(), referinta.size());
    else
        decompresor.Incepe(asteptata);
    long long iesiti = 0;
    const lansator::FunctieIesire laIesire = [&](const char*, std::size_t n) {
        iesiti += static_cast<long long>(n);
        return true;
    };
    std::string eroare;
    bool bun = true;
    for (std::size_t i = 4; bun && i < lungime; i += bucata) {
        const std::size_t n = lungime - i < bucata ? lungime - i : bucata;
        bun = decompresor.Adauga(reinterpret_cast<const char*>(date + i), n, laIesire, eroare);
    }
    if (bun) decompresor.Incheie(eroare);
    // Never more than the index allows.
    if (iesiti > marime) std::abort();
    return 0;
}
