/*
 * Checks a manifest as the launcher would take it and, if asked, against a public key and a
 * release folder. Verifica reads the manifest once, so the signature check and the parser judge
 * the same bytes. An unusable key, manifest or folder ends the run with its own code; after that,
 * findings pile up as lines, so one run reports them together. ComparaDosarul does the folder
 * part, comparing sizes before digests.
 */
#include "Verificare.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "CaiPublicabile.h"
#include "CitireFisier.h"
#include "ParcurgereLansare.h"
#include "ScriereManifest.h"
#include "Semnare.h"
#include "disc/CaiLocale.h"
#include "disc/Disc.h"
#include "manifest/Manifest.h"
#include "verificare/HashuireParalela.h"

namespace publicare {
namespace {

// Why the launcher drops element i of "fisiere" ("" when it keeps it). Reads the keys the way
// the launcher's parser does; that parser has already accepted the document.
std::string MotivAruncare(const nlohmann::json& element) {
    // Must come first: value() throws on anything but an object. It also throws when a key holds
    // another type and uses the default only for an absent key, hence the need for a document the
    // parser has accepted.
    if (!element.is_object()) return "nu este un obiect";
    const std::string motiv = MotivCaleNesigura(element.value("cale", std::string()));
    if (!motiv.empty()) return "cale refuzata: " + motiv;
    // The default of -1 makes an absent size fail the same test as a negative one; 0 passes, as an
    // empty file is allowed.
    if (element.value("octeti", std::int64_t{-1}) < 0) return "\"octeti\" lipseste sau e negativ";
    if (element.value("sha256", std::string()).size() != 64) return "\"sha256\" nu are 64 de caractere";
    return "";
}

// Gives, for example, fisiere[3] "date/a.bin", or just fisiere[3] when there is no path text to
// show. The types are checked because the element may be refused for having the wrong shape.
std::string Numeste(std::size_t index, const nlohmann::json& element) {
    std::string nume = "fisiere[" + std::to_string(index) + "]";
    if (element.is_object()) {
        const auto cale = element.find("cale");
        if (cale != element.end() && cale->is_string()) nume += " \"" + cale->get<std::string>() + "\"";
    }
    return nume;
}

// Overwrites the code, so it is called only once the checks that end the run have passed.
void AdaugaDiferenta(RezultatVerificare& rezultat, std::string linie) {
    rezultat.linii.push_back(std::move(linie));
    rezultat.cod = Diferente;
}

// sarcini and intrari grow together: the task at index i belongs to the entry at index i. intrari
// points into manifest.fisiere, which must not change meanwhile.
void ComparaDosarul(const OptiuniVerificare& optiuni, const lansator::Manifest& manifest, RezultatVerificare& rezultat) {
    std::vector<lansator::SarcinaHash> sarcini;
    std::vector<const lansator::IntrareManifest*> intrari;
    for (const lansator::IntrareManifest& intrare : manifest.fisiere) {
        const std::string local = lansator::CaleLocala(optiuni.dosar, intrare);
        const std::int64_t marime = lansator::MarimeFisier(local);
        // A negative size stands for a file that could not be found. Files that are missing or of
        // the wrong size are reported without being hashed, as their digest could not match
        // anyway.
        if (marime < 0) {
            AdaugaDiferenta(rezultat, "lipseste: " + intrare.cale);
        } else if (marime != intrare.octeti) {
            AdaugaDiferenta(rezultat, "marime gresita: " + intrare.cale + " are " + std::to_string(marime) +
                                          " octeti in loc de " + std::to_string(intrare.octeti));
        } else {
            lansator::SarcinaHash sarcina;
            sarcina.caleLocala = local;
            sarcina.octeti = marime;
            sarcini.push_back(std::move(sarcina));
            intrari.push_back(&intrare);
        }
    }
    lansator::Disc disc;  // the plain one: the publisher's files are its own
    // Fills in reusit and sha256 of each task, which the loop below reads.
    lansator::HashuiesteInParalel(disc, sarcini, optiuni.fire, nullptr);
    for (std::size_t i = 0; i < sarcini.size(); ++i) {
        if (!sarcini[i].reusit) {
            AdaugaDiferenta(rezultat, "nu pot citi: " + intrari[i]->cale);
        } else if (!lansator::EgalFaraMajuscule(sarcini[i].sha256, intrari[i]->sha256)) {
            AdaugaDiferenta(rezultat, "sha256 gresit: " + intrari[i]->cale + " are " + sarcini[i].sha256);
        }
    }
    if (!optiuni.extra) return;
    // The manifest may lie inside the folder it describes; it and its two side files, such as
    // manifest.json.sig and manifest.json.fapte, are not entries and would otherwise be reported
    // as extra.
    const RezultatParcurgere parcurgere =
        ParcurgeLansarea(optiuni.dosar, {optiuni.manifest, optiuni.manifest + kSufixSemnatura,
                                         optiuni.manifest + kSufixFapte});
    std::set<std::string> listate;
    for (const lansator::IntrareManifest& intrare : manifest.fisiere) listate.insert(intrare.cale);
    for (const FisierLansare& fisier : parcurgere.fisiere) {
        if (listate.count(fisier.cale) == 0) AdaugaDiferenta(rezultat, "in plus: " + fisier.cale);
    }
    // What the walk refused to take is also in the folder without being listed.
    for (const std::string& refuz : parcurgere.refuzuri) AdaugaDiferenta(rezultat, "in plus: " + refuz);
}

}  // namespace

RezultatVerificare Verifica(const OptiuniVerificare& optiuni) {
    RezultatVerificare rezultat;
    std::string eroare;
    std::string cheie;
    // With no key given, cheie stays empty and the signature is not looked at.
    if (!optiuni.cheiePublica.empty() && !CitesteCheiaPublica(optiuni.cheiePublica, cheie, eroare)) {
        rezultat.cod = CheieInvalida;
        rezultat.linii.push_back(eroare);
        return rezultat;
    }
    std::string text;
    if (!CitesteFisier(optiuni.manifest, text)) {
        rezultat.cod = ManifestInvalid;
        rezultat.linii.push_back("nu pot citi " + optiuni.manifest);
        return rezultat;
    }
    const std::string semnatura = optiuni.manifest + kSufixSemnatura;
    std::string semnat;
    // Remembered instead of returned, so that the contents are still checked and reported.
    bool semnaturaGresita = false;
    if (!cheie.empty()) {
        if (!CitesteFisier(semnatura, semnat)) {
            rezultat.linii.push_back("lipseste semnatura " + semnatura);
            semnaturaGresita = true;
        } else if (!SemnaturaValida(cheie, text, semnat)) {
            rezultat.linii.push_back("semnatura " + semnatura + " nu se potriveste cu cheia " + optiuni.cheiePublica);
            semnaturaGresita = true;
        } else {
            rezultat.linii.push_back("semnatura valida: cheia " + cheie);
        }
    }
    lansator::Manifest manifest;
    if (!lansator::ParseazaManifest(text, optiuni.baza, manifest, eroare)) {
        rezultat.cod = ManifestInvalid;
        rezultat.linii.push_back(optiuni.manifest + ": " + eroare);
        return rezultat;
    }
    std::error_code eroareDosar;
    if (!optiuni.dosar.empty() && !std::filesystem::is_directory(lansator::CaleDinUtf8(optiuni.dosar), eroareDosar)) {
        rezultat.cod = DosarIlizibil;
        rezultat.linii.push_back("nu pot citi dosarul " + optiuni.dosar + ": nu este un dosar");
        return rezultat;
    }

    // Parsed again in raw form, because manifest holds only the entries the launcher keeps, while
    // the dropped ones must be named too. The same text has already passed ParseazaManifest.
    const nlohmann::json document = nlohmann::json::parse(text);
    const nlohmann::json& lista = document.at("fisiere");
    std::int64_t octeti = 0;
    for (const lansator::IntrareManifest& intrare : manifest.fisiere) octeti += intrare.octeti;
    // With 10 listed entries of which 2 are dropped, this says 8 din 10; the byte total covers the
    // 8.
    rezultat.linii.push_back("versiune \"" + manifest.versiune + "\": lansatorul accepta " +
                             std::to_string(manifest.fisiere.size()) + " din " + std::to_string(lista.size()) +
                             " intrari, " + std::to_string(octeti) + " octeti");
    for (std::size_t i = 0; i < lista.size(); ++i) {
        const std::string motiv = MotivAruncare(lista[i]);
        if (!motiv.empty()) AdaugaDiferenta(rezultat, "aruncata: " + Numeste(i, lista[i]) + ": " + motiv);
    }
    // Collects each path once: a failed insert reveals an exact duplicate, and the collision check
    // then gets distinct paths, so it does not meet the same spelling twice.
    std::set<std::string> unice;
    for (const lansator::IntrareManifest& intrare : manifest.fisiere) {
        if (intrare.sha256.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
            AdaugaDiferenta(rezultat, "sha256 nehexazecimal, nu se va potrivi niciodata: " + intrare.cale);
        }
        if (!unice.insert(intrare.cale).second) AdaugaDiferenta(rezultat, "dublura: " + intrare.cale);
    }
    // On Windows these name one file, which can then never match both entries.
    for (const std::string& coliziune : ColiziuniMajuscule({unice.begin(), unice.end()})) {
        AdaugaDiferenta(rezultat, coliziune);
    }
    if (!optiuni.dosar.empty()) ComparaDosarul(optiuni, manifest, rezultat);
    // Set last, since AdaugaDiferenta would replace it: a wrong or absent signature outranks the
    // differences found, whose lines stay in the result.
    if (semnaturaGresita) rezultat.cod = SemnaturaGresita;
    return rezultat;
}

}  // namespace publicare
