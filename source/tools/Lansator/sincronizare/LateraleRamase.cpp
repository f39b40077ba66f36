#include "sincronizare/LateraleRamase.h"

#include <system_error>
#include <unordered_set>

#include "comun/NumeWindows.h"
#include "disc/CaiLocale.h"
#include "disc/Disc.h"

namespace lansator {

int StergeLateraleNefolosite(const std::string& radacina, const std::vector<IntrareManifest>& selectie,
                             const Plan& plan, const std::function<bool()>& continua, IJurnal& jurnal) {
    std::unordered_set<std::string> planificate;
    for (const IntrareManifest& intrare : plan.fisiere) planificate.insert(CheieNumeWindows(intrare.cale));
    std::unordered_set<std::string> vazute;
    Disc& disc = DiscCurent();
    int sterse = 0;
    for (const IntrareManifest& intrare : selectie) {
        if (!continua()) break;
        const std::string cheie = CheieNumeWindows(intrare.cale);
        if (planificate.count(cheie) != 0 || !vazute.insert(cheie).second) continue;
        const std::string lateral = CaleLocala(radacina, intrare) + ".tmp";
        if (disc.Fapte(lateral).marime < 0) continue;
        std::error_code eroare;
        if (disc.Sterge(lateral, eroare)) {
            ++sterse;
            jurnal.Scrie("fisier lateral nefolosit sters: " + lateral);
        } else {
            jurnal.Scrie("fisierul lateral nefolosit " + lateral + " nu poate fi sters: " + eroare.message());
        }
    }
    return sterse;
}

}  // namespace lansator
