#include "depozit/HttpDepozit.h"

#include <utility>
#include <vector>

#include "disc/Fisier.h"

namespace lansator {

HttpDepozit::HttpDepozit(std::unique_ptr<IHttp> interior, DepozitPregatit& pregatit)
    : interior_(std::move(interior)), pregatit_(pregatit) {}

bool HttpDepozit::DinCache(const std::vector<LocBucata>& bucati, long long deLa, const FunctieDate& laDate,
                           bool& oprit, std::string& eroare) {
    std::vector<char> tampon(65536);
    long long pozitie = 0;  // in the file
    for (const LocBucata& bucata : bucati) {
        if (pozitie + bucata.octeti <= deLa) {
            pozitie += bucata.octeti;
            continue;
        }
        const std::string& cale = pregatit_.fisiereCache[bucata.fisier];
        const Fisier fisier = DeschideFisier(cale, "rb");
        const long long sarite = deLa > pozitie ? deLa - pozitie : 0;
        if (!fisier || !Pozitioneaza(fisier.get(), static_cast<long long>(bucata.pozitie) + sarite)) {
            eroare = "nu pot deschide " + cale;
            return false;
        }
        long long ramasi = bucata.octeti - sarite;
        while (ramasi > 0) {
            const std::size_t cere = ramasi < 65536 ? static_cast<std::size_t>(ramasi) : tampon.size();
            if (std::fread(tampon.data(), 1, cere, fisier.get()) != cere) {
                eroare = "nu pot citi " + cale;
                return false;
            }
            ramasi -= static_cast<long long>(cere);
            if (!laDate(tampon.data(), static_cast<unsigned>(cere))) {
                oprit = true;
                return true;
            }
        }
        pozitie += bucata.octeti;
    }
    return true;
}

bool HttpDepozit::Get(const std::string& url, long long deLa, const FunctieDate& laDate, int& codHttp,
                      long long& lungime, std::string& eroare) {
    const auto gasit = pregatit_.dupaUrl.find(url);
    {
        const std::lock_guard<std::mutex> blocare(pregatit_.lacat);
        if (gasit == pregatit_.dupaUrl.end() || pregatit_.folosite.count(url) > 0)
            return interior_->Get(url, deLa, laDate, codHttp, lungime, eroare);
    }
    const long long marime = pregatit_.marimi.at(url);
    if (deLa >= marime && marime > 0) {
        codHttp = 416;
        lungime = 0;
        return true;
    }
    codHttp = deLa > 0 ? 206 : 200;
    lungime = marime - deLa;
    bool oprit = false;
    const bool citit = DinCache(gasit->second, deLa, laDate, oprit, eroare);
    if (!citit || !oprit) {
        const std::lock_guard<std::mutex> blocare(pregatit_.lacat);
        pregatit_.folosite.insert(url);
    }
    return citit;
}

}  // namespace lansator
