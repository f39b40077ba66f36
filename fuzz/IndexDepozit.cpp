// Fuzz target: the store's index parser and its zstd frames, fed hostile bytes. The first byte
// picks what the rest is: an index body, an index as the host serves it (a zstd frame, whose
// digest the caller "knows"), a chunk's frame with an announced size, or a patch over a base.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "depozit/IndexDepozit.h"
#include "depozit/Petic.h"
#include "depozit/Zstd.h"

namespace {

// What the launcher relies on when it decodes a chunk against its references: each one an earlier
// chunk of the same pack without references, ascending, and their bytes bounded.
void VerificaReferintele(const lansator::IndexDepozit& index) {
    for (std::size_t i = 0; i < index.bucati.size(); ++i) {
        const lansator::BucataIndex& bucata = index.bucati[i];
        if (bucata.referinte.size() > lansator::kReferinteMaxime || (!bucata.referinte.empty() && !bucata.comprimata))
            std::abort();
        std::uint64_t octeti = 0;
        for (std::size_t r = 0; r < bucata.referinte.size(); ++r) {
            const std::uint32_t numar = bucata.referinte[r];
            if (numar >= i || (r > 0 && numar <= bucata.referinte[r - 1])) std::abort();
            const lansator::BucataIndex& referinta = index.bucati[numar];
            if (referinta.pachet != bucata.pachet || !referinta.referinte.empty()) std::abort();
            octeti += referinta.octeti;
        }
        if (octeti > lansator::kOctetiMaximiReferinte) std::abort();
    }
}

// A parsed index must serialize to a body that parses to the same serialization.
void VerificaIndexul(const lansator::IndexDepozit& index) {
    VerificaReferintele(index);
    const std::string corp = lansator::SerializeazaIndex(index);
    lansator::IndexDepozit din;
    std::string eroare;
    if (!lansator::ParseazaIndex(corp, din, eroare) || lansator::SerializeazaIndex(din) != corp) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* date, std::size_t lungime) {
    if (lungime < 1) return 0;
    const std::string rest(reinterpret_cast<const char*>(date) + 1, lungime - 1);
    lansator::IndexDepozit index;
    std::string eroare, iesire;
    switch (date[0] % 4) {
    case 0:
        if (lansator::ParseazaIndex(rest, index, eroare)) VerificaIndexul(index);
        break;
    case 1:
        if (lansator::CitesteIndex(rest, rest.size(), lansator::DigestOcteti(rest.data(), rest.size()), index, eroare))
            VerificaIndexul(index);
        break;
    case 2: {
        if (rest.size() < 3) return 0;
        const std::size_t octeti = static_cast<unsigned char>(rest[0]) | static_cast<unsigned char>(rest[1]) << 8 |
                                   static_cast<std::size_t>(static_cast<unsigned char>(rest[2])) << 16;
        const lansator::ContextDecomprimare context = lansator::ContextNouDecomprimare();
        if (lansator::DecomprimaCadru(*context, rest.data() + 3, rest.size() - 3, octeti, iesire, eroare) &&
            iesire.size() != octeti)
            std::abort();
        break;
    }
    default: {
        if (rest.size() < 3) return 0;
        const std::size_t octeti = static_cast<unsigned char>(rest[0]) | static_cast<unsigned char>(rest[1]) << 8 |
                                   static_cast<std::size_t>(static_cast<unsigned char>(rest[2])) << 16;
        const std::string baza(4096, 'b');
        const lansator::ContextDecomprimare context = lansator::ContextNouDecomprimare();
        if (lansator::AplicaPetic(*context, baza, rest.substr(3), octeti, iesire, eroare) && iesire.size() != octeti)
            std::abort();
        break;
    }
    }
    return 0;
}
