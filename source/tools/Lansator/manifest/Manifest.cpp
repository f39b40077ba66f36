/*
 * Reads the JSON manifest of downloadable files into a Manifest and decides which of its paths may
 * be used. ParseazaManifest takes the header fields, then passes each list element through
 * reading, checking, choosing a URL, ranking and the optional block map before adding it.
 * EsteCaleSigura filters both file paths and map paths, and through EsteFisierAlLansatorului it
 * also refuses the names the launcher keeps for its own files. A failure comes back as false with
 * a DetaliuEroare, or as its text through the string overload.
 */
#include "manifest/Manifest.h"

#include <nlohmann/json.hpp>

#include "comun/NumeWindows.h"
#include "disc/CaiLocale.h"
#include "stare/StareLocala.h"

namespace lansator {
namespace {

bool IncepeCu(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

bool SeTermina(const std::string& text, const std::string& sufix) {
    // The size test comes first, because the subtraction would wrap around for a text shorter than
    // the suffix.
    return text.size() >= sufix.size() && text.compare(text.size() - sufix.size(), sufix.size(), sufix) == 0;
}

std::int32_t Prioritate(const std::string& cale) {
    // Tested before the prefixes, since "override/" would otherwise give 1. "lib/a" and a name
    // without a folder get 1, "alt/a" gets 2.
    if (cale == "override/index.txt") return 0;
    static const char* const kPrefixe[] = {"lib/",     "root/",   "uiscript/", "uiscript_mobile/",
                                           "locales/", "locale/", "override/"};
    for (const char* prefix : kPrefixe) {
        if (IncepeCu(cale, prefix)) return 1;
    }
    return cale.find('/') == std::string::npos ? 1 : 2;
}

// Missing fields get defaults: -1 bytes or an empty digest makes ParseazaManifest drop the entry,
// while profil and politica fall back to working values. A field of the wrong type, such as a
// string for octeti, throws and ends the whole parse.
IntrareManifest CitesteIntrare(const nlohmann::json& element) {
    IntrareManifest intrare;
    intrare.cale = element.value("cale", std::string());
    intrare.octeti = element.value("octeti", std::int64_t{-1});
    intrare.sha256 = element.value("sha256", std::string());
    intrare.profil = element.value("profil", std::string("comun"));
    intrare.politica = element.value("politica", std::string("sincron"));
    return intrare;
}

// Both keys or neither: a map without its digest could not be trusted.
void CitesteHarta(const nlohmann::json& element, const std::string& baza, IntrareManifest& intrare) {
    const auto cale = element.find("harta_blocuri");
    const auto digest = element.find("sha256_harta");
    // Wrong types are passed over here instead of throwing, so a malformed map costs the entry its
    // map and nothing else.
    if (cale == element.end() || digest == element.end() || !cale->is_string() || !digest->is_string()) return;
    const std::string& text = cale->get_ref<const std::string&>();
    if (!EsteCaleSigura(text) || digest->get_ref<const std::string&>().size() != 64) return;
    intrare.urlHarta = baza + "/" + text;
    intrare.sha256Harta = digest->get<std::string>();
}

}  // namespace

bool EsteFisierAlLansatorului(const std::string& cale) {
    // In any letter case: on Windows that is the same file.
    const std::string cheie = CheieNumeWindows(cale);
    for (const char* nume :
         {"stare_descarcare.json", kNumeJurnalStare, kNumeManifestPastrat, kNumeSemnaturaPastrata, kNumeBlocareDosar}) {
        if (cheie == CheieNumeWindows(nume)) return true;
    }
    return false;
}

bool EsteCaleSigura(const std::string& cale) {
    if (cale.empty() || cale[0] == '/') return false;
    if (cale.find('\\') != std::string::npos) return false;
    if (cale.find('\0') != std::string::npos) return false;
    // On Windows a colon can introduce a drive letter or an alternate data stream.
    if (cale.find(':') != std::string::npos) return false;
    // ".." is matched as a whole component: "a/../b" is refused, "a..b/c" passes. A trailing slash
    // would name a folder, not a file.
    if (cale == ".." || IncepeCu(cale, "../") || cale.find("/../") != std::string::npos ||
        SeTermina(cale, "/..") || SeTermina(cale, "/")) {
        return false;
    }
    // "a/./b" and "a//b" name the file "a/b" too: two entries could then be one file.
    if (cale == "." || IncepeCu(cale, "./") || cale.find("/./") != std::string::npos || SeTermina(cale, "/.") ||
        cale.find("//") != std::string::npos) {
        return false;
    }
    return !EsteFisierAlLansatorului(cale);
}

bool ParseazaManifest(const std::string& text, const std::string& bazaUrl, Manifest& manifest,
                      DetaliuEroare& eroare) {
    // Syntax and type errors alike end the parse as an unreadable manifest.
    try {
        const nlohmann::json document = nlohmann::json::parse(text, nullptr, true, false);

        // Reset only after the text has parsed: a syntax error leaves the caller's manifest as it
        // was, while a later failure can leave it partly filled.
        manifest = Manifest();
        manifest.versiune = document.value("versiune", std::string());
        manifest.numar = document.value("numar", std::int64_t{0});
        manifest.versiune_apk_minima = document.value("versiune_apk_minima", std::int32_t{0});
        manifest.total_octeti = document.value("total_octeti", std::int64_t{0});

        const auto lista = document.find("fisiere");
        if (lista == document.end() || !lista->is_array()) {
            eroare = Detaliu(CodDetaliu::ManifestFaraFisiere);
            return false;
        }

        // Trailing slashes are removed so that joining with "/" below adds exactly one.
        std::string baza = bazaUrl;
        while (!baza.empty() && baza.back() == '/') baza.pop_back();

        for (const nlohmann::json& element : *lista) {
            if (!element.is_object()) continue;
            IntrareManifest intrare = CitesteIntrare(element);
            // A bad entry is dropped and the rest is still read, so a true result does not mean
            // the whole list was taken. Zero bytes is an accepted size.
            if (!EsteCaleSigura(intrare.cale) || intrare.octeti < 0 || intrare.sha256.size() != 64) continue;

            const auto url = element.find("url");
            // An entry's own url is used as given; a missing, empty or non-string one falls back
            // to the base and the path.
            if (url != element.end() && url->is_string() && !url->get_ref<const std::string&>().empty()) {
                intrare.url = url->get<std::string>();
            } else {
                intrare.url = baza + "/" + intrare.cale;
            }
            intrare.prioritate = Prioritate(intrare.cale);
            CitesteHarta(element, baza, intrare);
            manifest.fisiere.push_back(std::move(intrare));
        }
        return true;
    } catch (const std::exception& e) {
        eroare = DetaliuCuMotiv(CodDetaliu::ManifestIlizibil, DetaliuText(e.what()));
        return false;
    }
}

bool ParseazaManifest(const std::string& text, const std::string& bazaUrl, Manifest& manifest, std::string& eroare) {
    DetaliuEroare detaliu;
    const bool citit = ParseazaManifest(text, bazaUrl, manifest, detaliu);
    if (!citit) eroare = TextDetaliu(detaliu);
    return citit;
}

std::string CaleLocala(const std::string& radacina, const IntrareManifest& intrare) {
    return CaleLocala(radacina, intrare.cale);
}

}  // namespace lansator
