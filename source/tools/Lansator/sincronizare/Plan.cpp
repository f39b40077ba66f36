/*
 * Decides which manifest entries must be downloaded, by comparing them with the files under
 * radacina. SelecteazaFisiere picks the entries for this machine, then ConstruiestePlan checks
 * them and returns the stale ones in download order with their total size. When the state already
 * describes this version as complete, a size check on a sample can replace the full pass. The full
 * pass hashes only files whose record in stare no longer fits, and adds records to stare as it
 * goes; the caller has to save them.
 */
#include "sincronizare/Plan.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "sincronizare/CaiLocale.h"
#include "sincronizare/Sha256.h"

namespace lansator {
namespace {

constexpr const char* kPoliticaInstalare = "instalare";
constexpr std::size_t kPragEsantionare = 64;
constexpr std::size_t kEsantioane = 32;
constexpr std::size_t kPerioadaProgres = 64;

bool EsteInstalare(const IntrareManifest& intrare) {
    return intrare.politica == kPoliticaInstalare;
}

// A failed query (absence, denied access, ...) counts as "no regular file".
bool EsteFisierObisnuit(const std::string& cale) {
    std::error_code eroare;
    const std::filesystem::file_status stare = std::filesystem::status(CaleDinUtf8(cale), eroare);
    return !eroare && std::filesystem::is_regular_file(stare);
}

// An empty version never qualifies, since two empty strings would compare equal without proving
// anything. A repair always takes the full pass.
bool PoateVerificaRapid(const Manifest& manifest, const StareLocala& stare, bool permiteRapid,
                        bool reparare) {
    return permiteRapid && !reparare && stare.complet && !manifest.versiune.empty() &&
           manifest.versiune == stare.versiune;
}

// The sampled entries (all up to 63, otherwise every N/32-th) and then the largest one.
bool EsantionulEsteLaZi(const std::string& radacina, const std::vector<IntrareManifest>& selectie) {
    const std::size_t n = selectie.size();
    // With 63 entries the step is 1 and all are checked; with 64 it is 2, giving 32 checks; with
    // 100 it is 3, giving 34 (indexes 0, 3, ... 99).
    const std::size_t pas = n < kPragEsantionare ? 1 : n / kEsantioane;
    for (std::size_t i = 0; i < n; i += pas) {
        if (!VerificaRapid(radacina, selectie[i])) return false;
    }
    const auto celMaiMare = std::max_element(
        selectie.begin(), selectie.end(),
        [](const IntrareManifest& a, const IntrareManifest& b) { return a.octeti < b.octeti; });
    // Needs a non-empty selection, or this would dereference end(); ConstruiestePlan tests n == 0
    // before calling.
    return VerificaRapid(radacina, *celMaiMare);
}

void RaporteazaVerificarea(const FunctieProgres& laProgres, const IntrareManifest& intrare,
                           std::size_t pozitie, std::size_t total) {
    if (!laProgres) return;
    // Positions count from 1. For 150 entries the reports come at 1, 64, 128 and 150, so the first
    // and last are always shown.
    if (pozitie != 1 && pozitie % kPerioadaProgres != 0 && pozitie != total) return;
    Progres progres;
    progres.faza = "verificare";
    progres.element = intrare.cale;
    progres.fisierCurent = static_cast<std::int32_t>(pozitie);
    progres.fisiereTotal = static_cast<std::int32_t>(total);
    laProgres(progres);
}

// The recorded hash must also equal the manifest's: a new release may change a file's content but
// not its size, and the untouched old file would otherwise pass.
bool InregistrareaPotriveste(const StareLocala& stare, const IntrareManifest& intrare,
                             std::int64_t marime, std::int64_t timp) {
    const auto gasita = stare.fisiere.find(intrare.cale);
    return gasita != stare.fisiere.end() && gasita->second.octeti == marime &&
           gasita->second.mtime == timp && EgalFaraMajuscule(gasita->second.sha256, intrare.sha256);
}

// True when the file at cale is up to date; records a file it hashed and found correct.
bool FisierulEsteLaZi(const std::string& cale, const IntrareManifest& intrare, StareLocala& stare,
                      bool reparare) {
    // For this policy presence is enough: size and hash are not compared, even during a repair, so
    // a file changed locally stays as it is.
    if (EsteInstalare(intrare)) return EsteFisierObisnuit(cale);
    const std::int64_t marime = MarimeFisier(cale);
    // A missing file has size -1 and ends here, before any hashing.
    if (marime != intrare.octeti) return false;
    // Read before hashing, so a write during the hash that moves the time leaves a record that no
    // longer matches, and the next check hashes again.
    const std::int64_t timp = TimpModificare(cale);
    if (!reparare && InregistrareaPotriveste(stare, intrare, marime, timp)) return true;
    std::string calculat;
    if (!Sha256Fisier(cale, calculat) || !EgalFaraMajuscule(calculat, intrare.sha256)) return false;
    stare.fisiere[intrare.cale] = IntrareStare{LaLitereMici(intrare.sha256), marime, timp};
    return true;
}

}  // namespace

std::vector<IntrareManifest> FiltreazaDupaProfil(const Manifest& manifest, const std::string& profil) {
    std::vector<IntrareManifest> rezultat;
    for (const IntrareManifest& intrare : manifest.fisiere) {
        if (intrare.profil == "comun" || intrare.profil == profil) rezultat.push_back(intrare);
    }
    return rezultat;
}

std::vector<IntrareManifest> SelecteazaFisiere(const Manifest& manifest) {
    std::vector<IntrareManifest> selectie = FiltreazaDupaProfil(manifest, "pc");
    selectie.erase(std::remove_if(selectie.begin(), selectie.end(),
                                  [](const IntrareManifest& intrare) {
                                      // Compares the whole manifest path, so only the launcher at
                                      // the root is left out, in any ASCII case;
                                      // "bin/lansator.exe" would stay selected.
                                      return LaLitereMici(intrare.cale) == "lansator.exe";
                                  }),
                   selectie.end());
    return selectie;
}

Plan ConstruiestePlan(const std::string& radacina, const std::vector<IntrareManifest>& selectie,
                      const Manifest& manifest, StareLocala& stare, bool permiteRapid, bool reparare,
                      const FunctieProgres& laProgres) {
    Plan plan;
    const std::size_t n = selectie.size();
    // A sample that fails is not an error: control falls through to the full pass, which finds
    // every stale entry. An empty selection counts as up to date.
    if (PoateVerificaRapid(manifest, stare, permiteRapid, reparare) &&
        (n == 0 || EsantionulEsteLaZi(radacina, selectie))) {
        return plan;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const IntrareManifest& intrare = selectie[i];
        RaporteazaVerificarea(laProgres, intrare, i + 1, n);
        if (!FisierulEsteLaZi(CaleLocala(radacina, intrare), intrare, stare, reparare)) {
            plan.fisiere.push_back(intrare);
        }
    }
    std::sort(plan.fisiere.begin(), plan.fisiere.end(), OrdineDescarcare);
    // Adds full entry sizes; bytes already waiting in a side file are not subtracted.
    for (const IntrareManifest& intrare : plan.fisiere) plan.octetiTotal += intrare.octeti;
    return plan;
}

bool VerificaRapid(const std::string& radacina, const IntrareManifest& intrare) {
    const std::string cale = CaleLocala(radacina, intrare);
    if (EsteInstalare(intrare)) return EsteFisierObisnuit(cale);
    const std::int64_t marime = MarimeFisier(cale);
    // The test for a negative size keeps a missing file from matching an entry whose octeti is
    // itself -1.
    return marime >= 0 && marime == intrare.octeti;
}

// Lower prioritate goes first, then smaller files: (1, 900 bytes) precedes (2, 10 bytes), and (2,
// 10 bytes) precedes (2, 50 bytes). The path settles ties, so the order does not depend on
// std::sort, which is not stable.
bool OrdineDescarcare(const IntrareManifest& a, const IntrareManifest& b) {
    if (a.prioritate != b.prioritate) return a.prioritate < b.prioritate;
    if (a.octeti != b.octeti) return a.octeti < b.octeti;
    // std::string compares through char_traits<char>, which orders bytes as unsigned char.
    return a.cale < b.cale;
}

}  // namespace lansator
