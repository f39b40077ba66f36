/*
 * Builds a release: walks the folder, finds a digest for each file, and writes the optional maps
 * and store, then the manifest, its signature and the facts file. Genereaza runs the stages in
 * order and stops at the first that fails. Later stages need earlier results: maps and store are
 * keyed by digests, the manifest names both, and the signature covers the finished text. The entry
 * list and the list of local paths share their indexes throughout, so neither may be reordered
 * alone.
 */
#include "Generare.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <system_error>

#include "ManifestAnterior.h"
#include "ParcurgereLansare.h"
#include "Reguli.h"
#include "ScriereManifest.h"
#include "Semnare.h"
#include "depozit/CaiDepozit.h"
#include "disc/CaiLocale.h"
#include "disc/Disc.h"
#include "manifest/Manifest.h"

namespace publicare {
namespace {

// Starts from an empty result, so counts gathered before the failure are not reported.
RezultatGenerare Esec(CodIesire cod, std::string eroare) {
    RezultatGenerare rezultat;
    rezultat.cod = cod;
    rezultat.erori.push_back(std::move(eroare));
    return rezultat;
}

// One map per distinct digest of the files at or above the threshold.
bool AdaugaHarti(const OptiuniGenerare& optiuni, const std::string& iesire, const std::vector<std::string>& caiLocale,
                 std::vector<IntrarePublicata>& intrari, RezultatGenerare& rezultat) {
    // A negative threshold turns maps off; 0 asks for one for every file.
    if (optiuni.pragHarti < 0) return true;
    std::vector<SarcinaHarta> sarcini;
    std::map<std::string, std::size_t> dupaDigest;
    for (std::size_t i = 0; i < intrari.size(); ++i) {
        // Two files with the same content share one task: the first supplies the local path, and
        // both get the map in the last loop.
        if (intrari[i].fapte.octeti < optiuni.pragHarti || dupaDigest.count(intrari[i].sha256) != 0) continue;
        dupaDigest[intrari[i].sha256] = sarcini.size();
        SarcinaHarta sarcina;
        sarcina.caleLocala = caiLocale[i];
        sarcina.sha256 = intrari[i].sha256;
        sarcini.push_back(std::move(sarcina));
    }
    const std::string dosar = !optiuni.dosarHarti.empty()
                                  ? optiuni.dosarHarti
                                  : lansator::Utf8DinCale(lansator::CaleDinUtf8(iesire).parent_path() / kDosarHarti);
    // Fills the tasks in place; the loops below read the error, the name and the digest of each
    // map from them.
    ScrieHartile(sarcini, dosar, optiuni.fire);
    for (const SarcinaHarta& sarcina : sarcini) {
        if (!sarcina.eroare.empty()) rezultat.erori.push_back(sarcina.eroare);
        ++rezultat.harti;
        if (sarcina.refolosita) ++rezultat.hartiRefolosite;
    }
    // Checked after the whole loop, so that one run reports every map that failed.
    if (!rezultat.erori.empty()) return false;
    for (IntrarePublicata& intrare : intrari) {
        const auto gasita = dupaDigest.find(intrare.sha256);
        if (intrare.fapte.octeti < optiuni.pragHarti || gasita == dupaDigest.end()) continue;
        intrare.harta = sarcini[gasita->second].harta;
        intrare.sha256Harta = sarcini[gasita->second].sha256Harta;
    }
    return true;
}

// Used both to keep the store out of the walk and to choose where it is written. The two must
// agree, or a store inside the release folder would be published as part of it.
std::string DosarDepozit(const OptiuniGenerare& optiuni, const std::string& iesire) {
    return !optiuni.dosarDepozit.empty()
               ? optiuni.dosarDepozit
               : lansator::Utf8DinCale(lansator::CaleDinUtf8(iesire).parent_path() / lansator::kDosarDepozit);
}

// The store, from the files as the launcher reads the manifest (its download classes included).
bool AdaugaDepozit(const OptiuniGenerare& optiuni, const std::string& iesire, const std::vector<std::string>& caiLocale,
                   const std::vector<IntrarePublicata>& intrari, const ManifestAnterior& anterior,
                   const std::string& textFaraDepozit, RezultatGenerare& rezultat) {
    lansator::Manifest manifest;
    std::string eroare;
    if (!lansator::ParseazaManifest(textFaraDepozit, "", manifest, eroare)) {
        rezultat.erori.push_back(eroare);
        return false;
    }
    std::map<std::string, std::int32_t> prioritati;
    // Priorities come from the parsed manifest, not from the rules, so the store is laid out by
    // the values the launcher itself will see.
    for (const lansator::IntrareManifest& intrare : manifest.fisiere) prioritati[intrare.cale] = intrare.prioritate;
    std::vector<FisierDepozit> fisiere;
    for (std::size_t i = 0; i < intrari.size(); ++i) {
        const auto prioritate = prioritati.find(intrari[i].cale);
        // An entry the parser did not keep has no priority and stays out of the store.
        if (prioritate == prioritati.end()) continue;
        fisiere.push_back({intrari[i].cale, caiLocale[i], intrari[i].sha256, intrari[i].fapte.octeti, prioritate->second});
    }
    OptiuniDepozit depozit;
    depozit.dosar = DosarDepozit(optiuni, iesire);
    depozit.fire = optiuni.fire;
    depozit.nivel = optiuni.nivelDepozit;
    depozit.parametri = optiuni.parametriDepozit;
    depozit.lansariPetice = optiuni.lansariPetice;
    depozit.areAnterior = anterior.areDepozit;
    depozit.anterior = anterior.depozit;
    rezultat.depozit = ScrieDepozitul(fisiere, depozit);
    // Must follow ScrieDepozitul, whose result replaces the whole structure. A previous store that
    // could not be used is a warning here, not an error.
    if (!anterior.depozitInvalid.empty()) rezultat.depozit.avertisment = anterior.depozitInvalid;
    if (!rezultat.depozit.reusit) rezultat.erori.push_back(rezultat.depozit.eroare);
    return rezultat.depozit.reusit;
}

}  // namespace

std::string IesireImplicita(const std::string& dosar) {
    std::error_code eroare;
    std::filesystem::path cale = std::filesystem::absolute(lansator::CaleDinUtf8(dosar), eroare).lexically_normal();
    // A trailing slash leaves an empty last component. For "/srv/joc/" this step gives "/srv/joc",
    // and the result is "/srv/manifest.json"; without it the manifest would land inside the
    // release folder.
    if (!cale.has_filename()) cale = cale.parent_path();
    return lansator::Utf8DinCale(cale.parent_path() / "manifest.json");
}

// Rules, previous manifest, serial and key are all checked before the walk, so a wrong argument
// fails before the long hashing starts.
RezultatGenerare Genereaza(const OptiuniGenerare& optiuni) {
    std::string eroare;
    std::vector<Regula> reguli;
    if (!optiuni.reguli.empty() && !CitesteReguli(optiuni.reguli, reguli, eroare)) return Esec(ReguliGresite, eroare);
    ManifestAnterior anterior;
    if (!optiuni.anterior.empty() && !CitesteManifestAnterior(optiuni.anterior, anterior, eroare)) {
        return Esec(AnteriorInvalid, eroare);
    }
    // The automatic serial is the previous one plus 1, counted from at least 0: 41 gives 42, and a
    // negative one gives 1. At the largest int64 the addition would overflow.
    if (optiuni.numar == 0 && anterior.numar == std::numeric_limits<std::int64_t>::max()) {
        return Esec(AnteriorInvalid, "manifest anterior " + optiuni.anterior + ": numarul nu mai poate creste");
    }
    // A launcher that took the previous serial refuses any manifest that does not go above it.
    if (optiuni.numar != 0 && optiuni.numar <= anterior.numar) {
        return Esec(NumarNesigur, "numarul " + std::to_string(optiuni.numar) + " nu este peste numarul " +
                                      std::to_string(anterior.numar) + " al manifestului anterior " + optiuni.anterior);
    }
    CheiePrivata cheie;
    if (!optiuni.cheie.empty() && !CitesteCheiaPrivata(optiuni.cheie, cheie, eroare)) return Esec(CheieInvalida, eroare);
    const std::string iesire = optiuni.iesire.empty() ? IesireImplicita(optiuni.dosar) : optiuni.iesire;
    const std::string semnatura = iesire + kSufixSemnatura;
    const std::string fapte = iesire + kSufixFapte;

    // The program's own files may lie inside the release folder, left there by an earlier run.
    // Without this list they would be published as part of the release.
    std::vector<std::string> exclusi = {iesire, iesire + ".tmp", semnatura, semnatura + ".tmp", fapte, fapte + ".tmp"};
    if (optiuni.depozit) exclusi.push_back(DosarDepozit(optiuni, iesire));
    RezultatParcurgere parcurgere = ParcurgeLansarea(optiuni.dosar, exclusi);
    if (!parcurgere.citit) return Esec(DosarIlizibil, parcurgere.eroare);
    // Every refused path is reported at once, and nothing has been written yet.
    if (!parcurgere.refuzuri.empty()) {
        RezultatGenerare rezultat;
        rezultat.cod = CaiRefuzate;
        for (const std::string& refuz : parcurgere.refuzuri) rezultat.erori.push_back("refuzat: " + refuz);
        return rezultat;
    }

    RezultatGenerare rezultat;
    rezultat.iesire = iesire;
    // The launcher refuses a manifest older than one it accepted: every release counts up.
    rezultat.numar = optiuni.numar != 0 ? optiuni.numar : std::max<std::int64_t>(anterior.numar, 0) + 1;
    // Two pairs of lists advance together: intrari with caiLocale, and sarcini with deHashuit. If
    // the first of three files is reused, sarcini has two tasks and deHashuit holds 1 and 2.
    std::vector<IntrarePublicata> intrari;
    std::vector<std::string> caiLocale;  // beside intrari
    std::vector<lansator::SarcinaHash> sarcini;
    std::vector<std::size_t> deHashuit;  // index in intrari of each task
    for (const FisierLansare& fisier : parcurgere.fisiere) {
        IntrarePublicata intrare;
        intrare.cale = fisier.cale;
        intrare.fapte = fisier.fapte;
        intrare.atribute = AplicaReguli(reguli, fisier.cale);
        // With reuse turned off the iterator is set to the end, so every file is hashed.
        const auto anterioara = optiuni.refolosire ? anterior.amprente.find(fisier.cale) : anterior.amprente.end();
        if (anterioara != anterior.amprente.end() &&
            PoateFiRefolosita(anterioara->second, fisier.fapte, anterior.scrisLa)) {
            intrare.sha256 = anterioara->second.sha256;
            ++rezultat.refolosite;
        } else {
            lansator::SarcinaHash sarcina;
            sarcina.caleLocala = fisier.caleLocala;
            sarcina.octeti = fisier.fapte.octeti;
            sarcini.push_back(std::move(sarcina));
            // Taken before the entry is appended, so the current size is the index the entry is
            // about to get.
            deHashuit.push_back(intrari.size());
        }
        // Counts reused files too: this is the size of the release, not of the hashing work.
        rezultat.octeti += fisier.fapte.octeti;
        intrari.push_back(std::move(intrare));
        caiLocale.push_back(fisier.caleLocala);
    }

    lansator::Disc disc;  // the plain one: the publisher's files are its own
    lansator::HashuiesteInParalel(disc, sarcini, optiuni.fire, optiuni.laProgres);
    for (std::size_t i = 0; i < sarcini.size(); ++i) {
        if (!sarcini[i].reusit) {
            rezultat.erori.push_back("nu pot citi " + sarcini[i].caleLocala);
            continue;
        }
        // Takes the digest back to its entry through deHashuit, since task numbers skip the reused
        // files.
        intrari[deHashuit[i]].sha256 = sarcini[i].sha256;
    }
    if (!rezultat.erori.empty()) {
        rezultat.cod = ScriereEsuata;
        return rezultat;
    }
    rezultat.hashuite = sarcini.size();
    rezultat.fisiere = intrari.size();
    // Needs every digest in place, and must come before the manifest text, which carries the map
    // names it puts into intrari.
    if (!AdaugaHarti(optiuni, iesire, caiLocale, intrari, rezultat)) {
        rezultat.cod = ScriereEsuata;
        return rezultat;
    }

    std::string text, textFapte;
    // This first text has no store reference. It is the final manifest when no store is asked for;
    // otherwise AdaugaDepozit parses it, and it is then built again with the reference.
    if (!TextManifest(optiuni.versiune, rezultat.numar, intrari, nullptr, text, eroare) ||
        !TextFapte(intrari, textFapte, eroare)) {
        return Esec(ScriereEsuata, eroare);
    }
    if (optiuni.depozit) {
        // Packs, patches and index are all in place before the manifest that names them.
        if (!AdaugaDepozit(optiuni, iesire, caiLocale, intrari, anterior, text, rezultat)) {
            rezultat.cod = ScriereEsuata;
            return rezultat;
        }
        if (!TextManifest(optiuni.versiune, rezultat.numar, intrari, &rezultat.depozit.referinta, text, eroare))
            return Esec(ScriereEsuata, eroare);
    }
    std::string semnat;
    // Signs the exact bytes written below, store reference included. Any change to text after this
    // point would make the signature fail.
    if (!optiuni.cheie.empty() && !cheie.Semneaza(text, semnat, eroare)) return Esec(CheieInvalida, eroare);
    // The manifest goes first, then the signature if there is a key, then the facts; a failure
    // skips the ones after it.
    if (!ScrieAtomic(iesire, text, eroare) || (!optiuni.cheie.empty() && !ScrieAtomic(semnatura, semnat, eroare)) ||
        !ScrieAtomic(fapte, textFapte, eroare)) {
        return Esec(ScriereEsuata, eroare);
    }
    rezultat.semnat = !optiuni.cheie.empty();
    return rezultat;
}

}  // namespace publicare
