#include "sincronizare/SpatiuLiber.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>
#include <vector>

#include "sincronizare/CaiLocale.h"

namespace lansator {

long long OctetiNecesari(const Plan& plan, const std::string& radacina, unsigned transferuri) {
    long long necesari = 0;
    std::vector<long long> marimi;
    marimi.reserve(plan.fisiere.size());
    for (const IntrareManifest& intrare : plan.fisiere) {
        const long long lateral = std::max<long long>(MarimeFisier(CaleLocala(radacina, intrare) + ".tmp"), 0);
        necesari += intrare.octeti - std::min<long long>(lateral, intrare.octeti);
        marimi.push_back(intrare.octeti);
    }
    const std::size_t mari = std::min<std::size_t>(transferuri, marimi.size());
    std::partial_sort(marimi.begin(), marimi.begin() + static_cast<std::ptrdiff_t>(mari), marimi.end(),
                      std::greater<long long>());
    for (std::size_t i = 0; i < mari; ++i) necesari += marimi[i];
    return necesari;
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
                     std::string& eroare) {
    long long liberi = 0;
    std::string volum;
    const bool cunoscut = spatiuLiber ? spatiuLiber(radacina, liberi, volum) : SpatiuLiberDisc(radacina, liberi, volum);
    if (!cunoscut || liberi >= necesari) return true;
    eroare = "spatiu insuficient pe discul " + volum + ", lipsesc " + std::to_string(necesari - liberi) +
             " octeti (necesari " + std::to_string(necesari) + ", liberi " + std::to_string(liberi) + ")";
    return false;
}

}  // namespace lansator
