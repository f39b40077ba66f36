#include "descarcare/LateraleRamase.h"

#include <filesystem>
#include <map>
#include <set>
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
int StergeLateraleNefolosite(const std::string& radacina, const std::vector<IntrareManifest>& selectie,
                             const Plan& plan, const std::function<bool()>& continua, IJurnal& jurnal) {
    std::unordered_set<std::string> planificate;
    for (const IntrareManifest& intrare : plan.fisiere) planificate.insert(CheieNumeWindows(intrare.cale));
    // Folder -> the side-file names (by their Windows key) nothing resumes.
    std::map<std::filesystem::path, std::set<std::string>> dosare;
    for (const IntrareManifest& intrare : selectie) {
        if (planificate.count(CheieNumeWindows(intrare.cale)) != 0) continue;
        const std::filesystem::path lateral = CaleDinUtf8(CaleLocala(radacina, intrare) + ".tmp");
        dosare[lateral.parent_path()].insert(CheieNumeWindows(Utf8DinCale(lateral.filename())));
    }
    Disc& disc = DiscCurent();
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
            if (laterale.count(CheieNumeWindows(nume)) != 0) gasite.push_back(Utf8DinCale(element->path()));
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
