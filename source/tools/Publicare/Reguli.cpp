/*
 * Turns the text of a rules file into Regula records and works out from them the attributes of one
 * path. CitesteReguli reads the file and hands its text to ParseazaReguli, which stops at the
 * first bad line and leaves the caller's list untouched. AplicaReguli walks the rules in vector
 * order and lets later matches overwrite earlier ones, so that order carries meaning.
 */
#include "Reguli.h"

#include <sstream>

#include "CitireFisier.h"

namespace publicare {
namespace {

// Steps through plain characters in both strings and recurses at a wildcard, trying the rest of
// the pattern at each place the wildcard could end; true needs both strings used up.
bool Potriveste(const char* tipar, const char* cale) {
    while (*tipar != '\0') {
        if (tipar[0] == '*' && tipar[1] == '*') {
            if (tipar[2] == '/') {
                // "**/": no folder, or any number of whole folders.
                if (Potriveste(tipar + 3, cale)) return true;
                for (const char* c = cale; *c != '\0'; ++c) {
                    if (*c == '/' && Potriveste(tipar + 3, c + 1)) return true;
                }
                return false;
            }
            // The position of the terminator is tried too, since a trailing "**" has to take
            // everything that is left.
            for (const char* c = cale;; ++c) {
                if (Potriveste(tipar + 2, c)) return true;
                if (*c == '\0') return false;
            }
        }
        if (*tipar == '*') {
            for (const char* c = cale;; ++c) {
                if (Potriveste(tipar + 1, c)) return true;
                if (*c == '\0' || *c == '/') return false;
            }
        }
        // Must come before the next test: '?' would accept the terminator and cale would run past
        // the end.
        if (*cale == '\0') return false;
        if (*tipar == '?' ? *cale == '/' : *tipar != *cale) return false;
        ++tipar;
        ++cale;
    }
    return *cale == '\0';
}

std::string InlocuiesteCale(std::string url, const std::string& cale) {
    const std::string marcaj = "{cale}";
    // Searching on from behind the inserted path keeps a path that itself contains the marker from
    // being expanded without end.
    for (std::size_t p = url.find(marcaj); p != std::string::npos; p = url.find(marcaj, p + cale.size())) {
        url.replace(p, marcaj.size(), cale);
    }
    return url;
}

}  // namespace

bool PotrivesteTipar(const std::string& tipar, const std::string& cale) {
    return Potriveste(tipar.c_str(), cale.c_str());
}

bool ParseazaReguli(const std::string& text, std::vector<Regula>& reguli, std::string& eroare) {
    std::vector<Regula> citite;
    std::istringstream linii(text);
    std::string linie;
    for (int numar = 1; std::getline(linii, linie); ++numar) {
        if (!linie.empty() && linie.back() == '\r') linie.pop_back();
        const std::size_t comentariu = linie.find('#');
        if (comentariu != std::string::npos) linie.erase(comentariu);
        std::istringstream cuvinte(linie);
        Regula regula;
        regula.linie = numar;
        if (!(cuvinte >> regula.tipar)) continue;
        const std::string prefix = "reguli: linia " + std::to_string(numar) + ": ";
        // A first word with '=' in it is read as a setting whose pattern was forgotten, so a
        // pattern cannot contain '='.
        if (regula.tipar.find('=') != std::string::npos) {
            eroare = prefix + "lipseste tiparul inainte de \"" + regula.tipar + "\"";
            return false;
        }
        std::string setare;
        bool areSetari = false;
        while (cuvinte >> setare) {
            // Splits at the first '=', so "url=h?a=b" gives the key "url" and the value "h?a=b".
            const std::size_t egal = setare.find('=');
            const std::string cheie = setare.substr(0, egal);
            const std::string valoare = egal == std::string::npos ? "" : setare.substr(egal + 1);
            if (egal == std::string::npos || valoare.empty()) {
                eroare = prefix + "asteptam cheie=valoare, nu \"" + setare + "\"";
                return false;
            }
            if (cheie == "profil") {
                regula.profil = valoare;
            } else if (cheie == "politica") {
                regula.politica = valoare;
            } else if (cheie == "url") {
                regula.url = valoare;
            } else {
                eroare = prefix + "cheie necunoscuta \"" + cheie + "\" (profil, politica sau url)";
                return false;
            }
            areSetari = true;
        }
        if (!areSetari) {
            eroare = prefix + "tiparul \"" + regula.tipar + "\" nu are nicio setare";
            return false;
        }
        citite.push_back(std::move(regula));
    }
    reguli = std::move(citite);
    return true;
}

bool CitesteReguli(const std::string& caleFisier, std::vector<Regula>& reguli, std::string& eroare) {
    std::string text;
    if (!CitesteFisier(caleFisier, text)) {
        eroare = "reguli: nu pot citi " + caleFisier;
        return false;
    }
    return ParseazaReguli(text, reguli, eroare);
}

AtributeFisier AplicaReguli(const std::vector<Regula>& reguli, const std::string& cale) {
    AtributeFisier atribute;
    for (const Regula& regula : reguli) {
        if (!PotrivesteTipar(regula.tipar, cale)) continue;
        // An empty field means the rule is silent on that key, so the value from an earlier match
        // stays.
        if (!regula.profil.empty()) atribute.profil = regula.profil;
        if (!regula.politica.empty()) atribute.politica = regula.politica;
        if (!regula.url.empty()) atribute.url = InlocuiesteCale(regula.url, cale);
    }
    return atribute;
}

}  // namespace publicare
