/*
 * Finds the store files that no given manifest needs and removes them on request. It first gathers
 * every path the manifests' indexes refer to, then walks the three store subfolders and keeps what
 * is not in that set. Removal comes last, so that a failure while reading or listing leaves the
 * store as it was.
 */
#include "Compactare.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>

#include "CitireFisier.h"
#include "DepozitAnterior.h"
#include "depozit/CaiDepozit.h"
#include "disc/CaiLocale.h"

namespace publicare {
namespace {

RezultatCompactare Esec(CodIesire cod, std::string eroare) {
    RezultatCompactare rezultat;
    rezultat.cod = cod;
    rezultat.eroare = std::move(eroare);
    return rezultat;
}

}  // namespace

RezultatCompactare Compacteaza(const std::vector<std::string>& manifeste, const std::string& dosar, bool sterge) {
    std::set<std::string> folosite;  // paths under /date
    for (const std::string& manifest : manifeste) {
        std::string text, eroare;
        if (!CitesteFisier(manifest, text)) return Esec(ManifestInvalid, "nu pot citi " + manifest);
        lansator::ReferintaDepozit referinta;
        if (!lansator::CitesteReferintaDepozit(text, referinta, eroare)) {
            // CitesteReferintaDepozit returns false in two cases; an empty eroare is the one for a
            // manifest that names no store.
            if (eroare.empty()) continue;  // a release without a store needs nothing of it
            return Esec(ManifestInvalid, manifest + ": " + eroare);
        }
        DepozitAnterior depozit;
        // A maximum of 1 reads only the index this manifest names. Its predecessors are not
        // followed, so files that only an older release needs stay in use only if that release's
        // manifest is given too.
        if (!CitesteDepozitAnterior(dosar, referinta, 1, depozit, eroare))
            return Esec(ManifestInvalid, manifest + ": " + eroare);
        const lansator::IndexDepozit& index = depozit.indexuri[0];
        folosite.insert(referinta.index);
        for (const lansator::PachetIndex& pachet : index.pachete) folosite.insert(lansator::CalePachet(pachet.sha256));
        // A patch is named by the digest it starts from and the digest of the file it produces,
        // which the index holds under the number petic.fisier.
        for (const lansator::PeticIndex& petic : index.petice)
            folosite.insert(lansator::CalePetic(petic.baza, index.fisiere[petic.fisier].sha256));
    }
    RezultatCompactare rezultat;
    rezultat.folosite = folosite.size();
    for (const char* subdosar : {"pachete", "index", "petice"}) {
        std::error_code cod;
        for (std::filesystem::directory_iterator it(lansator::CaleDinUtf8(dosar + "/" + subdosar), cod), sfarsit;
             !cod && it != sfarsit; it.increment(cod)) {
            const std::string nume = lansator::Utf8DinCale(it->path().filename());
            // Built in the form that CalePachet, CalePetic and the index reference use, because
            // the lookup in folosite compares whole strings.
            const std::string cale = std::string(lansator::kDosarDepozit) + "/" + subdosar + "/" + nume;
            const bool temporar = nume.size() >= 4 && nume.compare(nume.size() - 4, 4, ".tmp") == 0;
            if (!it->is_regular_file() || temporar || folosite.count(cale) != 0)
                continue;
            rezultat.nefolosite.push_back(cale);
            rezultat.octeti += it->file_size();
        }
        // A missing subfolder is normal, for instance in a store without patches. Any other error
        // stops the run, since the listing would be incomplete.
        if (cod && cod != std::errc::no_such_file_or_directory)
            return Esec(DosarIlizibil, "nu pot citi dosarul " + dosar + "/" + subdosar + ": " + cod.message());
    }
    // Directory order is unspecified; sorting makes the list the same from run to run.
    std::sort(rezultat.nefolosite.begin(), rezultat.nefolosite.end());
    if (!sterge) return rezultat;
    // The first failure ends the run. Files removed before it stay removed, and a later run lists
    // only what is left.
    for (const std::string& cale : rezultat.nefolosite) {
        std::error_code cod;
        std::filesystem::remove(lansator::CaleDinUtf8(CaleInDepozit(dosar, cale)), cod);
        if (cod) return Esec(ScriereEsuata, "nu pot sterge " + CaleInDepozit(dosar, cale) + ": " + cod.message());
    }
    return rezultat;
}

}  // namespace publicare
