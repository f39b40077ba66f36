#include "blocuri/Blocuri.h"

#include <array>
#include <cstring>
#include <vector>

#include "disc/Fisier.h"

namespace lansator {
namespace {

constexpr std::size_t kTamponCitire = 4 * 1048576;

// splitmix64 from a fixed seed: the table is part of the map format and never changes.
constexpr std::array<std::uint64_t, 256> TabelGear() {
    std::array<std::uint64_t, 256> tabel{};
    std::uint64_t stare = 0x4C414E5341544F52ull;
    for (auto& valoare : tabel) {
        stare += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = stare;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        valoare = z ^ (z >> 31);
    }
    return tabel;
}
constexpr std::array<std::uint64_t, 256> kGear = TabelGear();

int Biti(std::uint32_t putere) {
    int biti = 0;
    while ((1u << biti) < putere) ++biti;
    return biti;
}

// High bits of the gear hash: bit k depends on the last k + 1 bytes, so the top bits see a
// window of 64 bytes. Normalised chunking: a stricter mask before half the average, a looser
// after, which brings the mean length close to the average asked for.
std::uint64_t MascaSus(int biti) { return biti <= 0 ? 0 : ~0ull << (64 - biti); }

}  // namespace

bool ParametriValizi(const ParametriBlocuri& p) {
    return p.minim >= kFereastraBlocuri && p.minim <= p.medie && p.medie <= p.maxim && p.maxim <= 16u * 1048576u &&
           (p.medie & (p.medie - 1)) == 0;
}

std::size_t LungimeBloc(const ParametriBlocuri& p, const unsigned char* date, std::size_t disponibil, bool sfarsit) {
    const std::size_t limita = disponibil < p.maxim ? disponibil : p.maxim;
    if (limita > p.minim) {
        const int biti = Biti(p.medie);
        const std::uint64_t masca1 = MascaSus(biti + 1);
        const std::uint64_t masca2 = MascaSus(biti - 1);
        // The hash at a position depends only on the 64 bytes before it, so starting it 64
        // bytes before the first candidate gives the same boundaries as rolling from the start.
        std::size_t i = p.minim - kFereastraBlocuri;
        std::uint64_t h = 0;
        for (; i < p.minim; ++i) h = (h << 1) + kGear[date[i]];
        const std::size_t normal = p.medie / 2 < limita ? p.medie / 2 : limita;
        for (; i < normal; ++i) {
            h = (h << 1) + kGear[date[i]];
            if ((h & masca1) == 0) return i + 1;
        }
        for (; i < limita; ++i) {
            h = (h << 1) + kGear[date[i]];
            if ((h & masca2) == 0) return i + 1;
        }
    }
    if (limita == p.maxim) return limita;
    return sfarsit ? disponibil : 0;
}

bool ParcurgeBlocuri(Disc& disc, const std::string& cale, const ParametriBlocuri& parametri,
                     const FunctieBloc& laBloc) {
    const Fisier fisier = disc.Deschide(cale, "rb");
    if (!fisier) return false;
    std::vector<unsigned char> tampon(kTamponCitire + parametri.maxim);
    std::size_t inceput = 0;
    std::size_t sfarsitDate = 0;
    long long pozitie = 0;
    bool laCapat = false;
    for (;;) {
        if (!laCapat && sfarsitDate - inceput < parametri.maxim) {
            std::memmove(tampon.data(), tampon.data() + inceput, sfarsitDate - inceput);
            sfarsitDate -= inceput;
            inceput = 0;
            const std::size_t citit = std::fread(tampon.data() + sfarsitDate, 1, tampon.size() - sfarsitDate, fisier.get());
            sfarsitDate += citit;
            if (citit == 0) {
                if (std::ferror(fisier.get())) return false;
                laCapat = true;
            }
            continue;
        }
        if (inceput == sfarsitDate) return true;
        const std::size_t lungime = LungimeBloc(parametri, tampon.data() + inceput, sfarsitDate - inceput, laCapat);
        if (!laBloc(pozitie, tampon.data() + inceput, lungime)) return false;
        inceput += lungime;
        pozitie += static_cast<long long>(lungime);
    }
}

}  // namespace lansator
