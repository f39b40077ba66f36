#include "sincronizare/SpatiuLiber.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <numeric>
#include <system_error>
#include <vector>

#include "disc/CaiLocale.h"
#include "sincronizare/SincronizareComuna.h"

namespace lansator {
namespace {

constexpr long long kRezervaMaxima = 64LL << 20;

}  // namespace

long long OctetiNecesari(Disc& disc, const Plan& plan, const std::string& radacina, unsigned transferuri) {
    // Each entry writes its size less its side file (block-map copies are written too) and frees
    // the file it replaces at the rename; until then both stand, for the entries in flight and the
    // finished ones in a placement batch (under kOctetiLot). So the peak is the net writes plus the
    // old bytes held by the `transferuri` largest and by at most kOctetiLot of the others.
    long long scrisiNet = 0;
    std::vector<long long> tinute;
    tinute.reserve(plan.fisiere.size());
    for (const IntrareManifest& intrare : plan.fisiere) {
        const std::string tinta = CaleLocala(radacina, intrare);
        const long long lateral = std::max<long long>(disc.Fapte(tinta + ".tmp").marime, 0);
        const long long scrisi = intrare.octeti - std::min<long long>(lateral, intrare.octeti);
        const long long vechi = std::max<long long>(disc.Fapte(tinta).marime, 0);
        const long long tinut = std::min(scrisi, vechi);
        scrisiNet += scrisi - tinut;
        tinute.push_back(tinut);
    }
    const std::size_t inZbor = std::min<std::size_t>(std::max(transferuri, 1u), tinute.size());
    std::partial_sort(tinute.begin(), tinute.begin() + static_cast<std::ptrdiff_t>(inZbor), tinute.end(),
                      std::greater<long long>());
    const long long tinuteInZbor =
        std::accumulate(tinute.begin(), tinute.begin() + static_cast<std::ptrdiff_t>(inZbor), 0LL);
    const long long tinuteInLot =
        std::accumulate(tinute.begin() + static_cast<std::ptrdiff_t>(inZbor), tinute.end(), 0LL);
    const long long varf = scrisiNet + tinuteInZbor + std::min(tinuteInLot, kOctetiLot);
    // Room for what the file system adds (metadata, partly used clusters).
    return varf + std::min(varf / 100, kRezervaMaxima);
}

bool SpatiuLiberDisc(const std::string& radacina, long long& liberi, std::string& volum) {
    namespace fs = std::filesystem;
    std::error_code eroare;
    fs::path cale = fs::absolute(CaleDinUtf8(radacina), eroare);
    if (eroare) return false;
    // A fresh installation's folder does not exist yet: its nearest existing parent tells.
    while (!fs::exists(cale, eroare) && cale.has_relative_path()) cale = cale.parent_path();
    const fs::space_info spatiu = fs::space(cale, eroare);
    if (eroare) return false;
    liberi = static_cast<long long>(spatiu.available);
    volum = Utf8DinCale(cale.has_root_name() ? cale.root_name() : cale);
    return true;
}

bool SpatiuSuficient(long long necesari, const std::string& radacina, const FunctieSpatiuLiber& spatiuLiber,
                     DetaliuEroare& eroare) {
    long long liberi = 0;
    std::string volum;
    const bool cunoscut = spatiuLiber ? spatiuLiber(radacina, liberi, volum) : SpatiuLiberDisc(radacina, liberi, volum);
    if (!cunoscut || liberi >= necesari) return true;
    eroare = Detaliu(CodDetaliu::SpatiuInsuficient, {volum, std::to_string(necesari - liberi), std::to_string(necesari),
                                                     std::to_string(liberi)});
    return false;
}

}  // namespace lansator
