#include "sincronizare/LateraleRamase.h"

#include <filesystem>
#include <map>
#include <system_error>
#include <unordered_set>

#include "comun/NumeWindows.h"
#include "comun/Text.h"
#include "disc/CaiLocale.h"
#include "disc/Disc.h"

namespace lansator {

// Each folder is listed once rather than each side file asked for by name: Wine answers a query
// of a name that is not there by scanning its folder, so 20,000 queries cost it far more than
// the listings of their folders.
int StergeLateraleNefolosite(Disc& disc, const std::string& radacina, const std::vector<IntrareManifest>& selectie,
                             const Plan& plan, const std::function<bool()>& continua, IJurnal& jurnal) {
    std::unordered_set<std::string> planificate;
    for (const IntrareManifest& intrare : plan.fisiere) planificate.insert(CheieNumeWindows(intrare.cale));
    // Folder -> the side files nothing resumes: the Windows key of the name -> the path.
    std::map<std::filesystem::path, std::map<std::string, std::string>> dosare;
    for (const IntrareManifest& intrare : selectie) {
        if (planificate.count(CheieNumeWindows(intrare.cale)) != 0) continue;
        const std::string lateral = CaleLocala(radacina, intrare) + ".tmp";
        const std::filesystem::path cale = CaleDinUtf8(lateral);
        dosare[cale.parent_path()].emplace(CheieNumeWindows(Utf8DinCale(cale.filename())), lateral);
    }
    int sterse = 0;
    for (const auto& [dosar, laterale] : dosare) {
        if (!continua()) break;
        std::error_code eroare;
        std::vector<std::string> gasite;
        for (std::filesystem::directory_iterator element(dosar, eroare), sfarsit; !eroare && element != sfarsit;
             element.increment(eroare)) {
            const std::string nume = Utf8DinCale(element->path().filename());
            // Most names are no side file: the ASCII suffix spares them the folding.
            if (nume.size() < 4 || !EgalFaraMajuscule(nume.substr(nume.size() - 4), ".tmp")) continue;
            const auto lateral = laterale.find(CheieNumeWindows(nume));
            if (lateral != laterale.end()) gasite.push_back(lateral->second);
        }
        for (const std::string& lateral : gasite) {
            if (disc.Fapte(lateral).marime < 0) continue;  // a folder, or gone
            std::error_code eroareStergere;
            if (disc.Sterge(lateral, eroareStergere)) {
                ++sterse;
                jurnal.Scrie("fisier lateral nefolosit sters: " + lateral);
            } else {
                jurnal.Scrie("fisierul lateral nefolosit " + lateral + " nu poate fi sters: " + eroareStergere.message());
            }
        }
    }
    return sterse;
}

}  // namespace lansator
