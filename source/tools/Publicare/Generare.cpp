#include "Generare.h"

#include <filesystem>
#include <map>
#include <system_error>

#include "ManifestAnterior.h"
#include "ParcurgereLansare.h"
#include "Reguli.h"
#include "ScriereManifest.h"
#include "Semnare.h"
#include "sincronizare/CaiLocale.h"

namespace publicare {
namespace {

RezultatGenerare Esec(CodIesire cod, std::string eroare) {
    RezultatGenerare rezultat;
    rezultat.cod = cod;
    rezultat.erori.push_back(std::move(eroare));
    return rezultat;
}

// One map per distinct digest of the files at or above the threshold.
bool AdaugaHarti(const OptiuniGenerare& optiuni, const std::string& iesire, const std::vector<std::string>& caiLocale,
                 std::vector<IntrarePublicata>& intrari, RezultatGenerare& rezultat) {
    if (optiuni.pragHarti < 0) return true;
    std::vector<SarcinaHarta> sarcini;
    std::map<std::string, std::size_t> dupaDigest;
    for (std::size_t i = 0; i < intrari.size(); ++i) {
        if (intrari[i].octeti < optiuni.pragHarti || dupaDigest.count(intrari[i].sha256) != 0) continue;
        dupaDigest[intrari[i].sha256] = sarcini.size();
        SarcinaHarta sarcina;
        sarcina.caleLocala = caiLocale[i];
        sarcina.sha256 = intrari[i].sha256;
        sarcini.push_back(std::move(sarcina));
    }
    const std::string dosar = !optiuni.dosarHarti.empty()
                                  ? optiuni.dosarHarti
                                  : lansator::Utf8DinCale(lansator::CaleDinUtf8(iesire).parent_path() / kDosarHarti);
    ScrieHartile(sarcini, dosar, optiuni.fire);
    for (const SarcinaHarta& sarcina : sarcini) {
        if (!sarcina.eroare.empty()) rezultat.erori.push_back(sarcina.eroare);
        ++rezultat.harti;
        if (sarcina.refolosita) ++rezultat.hartiRefolosite;
    }
    if (!rezultat.erori.empty()) return false;
    for (IntrarePublicata& intrare : intrari) {
        const auto gasita = dupaDigest.find(intrare.sha256);
        if (intrare.octeti < optiuni.pragHarti || gasita == dupaDigest.end()) continue;
        intrare.harta = sarcini[gasita->second].harta;
        intrare.sha256Harta = sarcini[gasita->second].sha256Harta;
    }
    return true;
}

}  // namespace

std::string IesireImplicita(const std::string& dosar) {
    std::error_code eroare;
    std::filesystem::path cale = std::filesystem::absolute(lansator::CaleDinUtf8(dosar), eroare).lexically_normal();
    if (!cale.has_filename()) cale = cale.parent_path();
    return lansator::Utf8DinCale(cale.parent_path() / "manifest.json");
}

RezultatGenerare Genereaza(const OptiuniGenerare& optiuni) {
    std::string eroare;
    std::vector<Regula> reguli;
    if (!optiuni.reguli.empty() && !CitesteReguli(optiuni.reguli, reguli, eroare)) return Esec(ReguliGresite, eroare);
    std::map<std::string, AmprentaAnterioara> anterioare;
    if (!optiuni.anterior.empty() && !CitesteManifestAnterior(optiuni.anterior, anterioare, eroare)) {
        return Esec(AnteriorInvalid, eroare);
    }
    CheiePrivata cheie;
    if (!optiuni.cheie.empty() && !CitesteCheiaPrivata(optiuni.cheie, cheie, eroare)) return Esec(CheieInvalida, eroare);
    const std::string iesire = optiuni.iesire.empty() ? IesireImplicita(optiuni.dosar) : optiuni.iesire;
    const std::string semnatura = iesire + kSufixSemnatura;

    RezultatParcurgere parcurgere =
        ParcurgeLansarea(optiuni.dosar, {iesire, iesire + ".tmp", semnatura, semnatura + ".tmp"});
    if (!parcurgere.citit) return Esec(DosarIlizibil, parcurgere.eroare);
    if (!parcurgere.refuzuri.empty()) {
        RezultatGenerare rezultat;
        rezultat.cod = CaiRefuzate;
        for (const std::string& refuz : parcurgere.refuzuri) rezultat.erori.push_back("refuzat: " + refuz);
        return rezultat;
    }

    RezultatGenerare rezultat;
    rezultat.iesire = iesire;
    std::vector<IntrarePublicata> intrari;
    std::vector<std::string> caiLocale;  // beside intrari
    std::vector<lansator::SarcinaHash> sarcini;
    std::vector<std::size_t> deHashuit;  // index in intrari of each task
    for (const FisierLansare& fisier : parcurgere.fisiere) {
        IntrarePublicata intrare;
        intrare.cale = fisier.cale;
        intrare.octeti = fisier.octeti;
        intrare.timp = fisier.timp;
        intrare.atribute = AplicaReguli(reguli, fisier.cale);
        const auto anterioara = anterioare.find(fisier.cale);
        if (anterioara != anterioare.end() && anterioara->second.octeti == fisier.octeti &&
            anterioara->second.timp == fisier.timp) {
            intrare.sha256 = anterioara->second.sha256;
            ++rezultat.refolosite;
        } else {
            lansator::SarcinaHash sarcina;
            sarcina.caleLocala = fisier.caleLocala;
            sarcina.octeti = fisier.octeti;
            sarcini.push_back(std::move(sarcina));
            deHashuit.push_back(intrari.size());
        }
        rezultat.octeti += fisier.octeti;
        intrari.push_back(std::move(intrare));
        caiLocale.push_back(fisier.caleLocala);
    }

    lansator::HashuiesteInParalel(sarcini, optiuni.fire, optiuni.laProgres);
    for (std::size_t i = 0; i < sarcini.size(); ++i) {
        if (!sarcini[i].reusit) {
            rezultat.erori.push_back("nu pot citi " + sarcini[i].caleLocala);
            continue;
        }
        intrari[deHashuit[i]].sha256 = sarcini[i].sha256;
    }
    if (!rezultat.erori.empty()) {
        rezultat.cod = ScriereEsuata;
        return rezultat;
    }
    rezultat.hashuite = sarcini.size();
    rezultat.fisiere = intrari.size();
    if (!AdaugaHarti(optiuni, iesire, caiLocale, intrari, rezultat)) {
        rezultat.cod = ScriereEsuata;
        return rezultat;
    }

    std::string text;
    if (!TextManifest(optiuni.versiune, intrari, text, eroare)) return Esec(ScriereEsuata, eroare);
    std::string semnat;
    if (!optiuni.cheie.empty() && !cheie.Semneaza(text, semnat, eroare)) return Esec(CheieInvalida, eroare);
    if (!ScrieAtomic(iesire, text, eroare) || (!optiuni.cheie.empty() && !ScrieAtomic(semnatura, semnat, eroare))) {
        return Esec(ScriereEsuata, eroare);
    }
    rezultat.semnat = !optiuni.cheie.empty();
    return rezultat;
}

}  // namespace publicare
