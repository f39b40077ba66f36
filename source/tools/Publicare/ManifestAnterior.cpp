#include "ManifestAnterior.h"

#include <nlohmann/json.hpp>

#include "CitireFisier.h"
#include "ScriereManifest.h"
#include "sincronizare/CaiLocale.h"
#include "sincronizare/Manifest.h"

namespace publicare {
namespace {

bool EsteHex(const std::string& text) {
    return text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

}  // namespace

bool CitesteManifestAnterior(const std::string& cale, std::map<std::string, AmprentaAnterioara>& amprente,
                             std::string& eroare) {
    std::string text;
    if (!CitesteFisier(cale, text)) {
        eroare = "manifest anterior: nu pot citi " + cale;
        return false;
    }
    lansator::Manifest manifest;
    if (!lansator::ParseazaManifest(text, "", manifest, eroare)) {
        eroare = "manifest anterior " + cale + ": " + eroare;
        return false;
    }
    // The launcher's parser keeps no times: take them from the document itself.
    std::map<std::string, std::int64_t> timpi;
    const nlohmann::json document = nlohmann::json::parse(text);
    for (const nlohmann::json& element : document.at("fisiere")) {
        if (!element.is_object()) continue;
        const auto caleJson = element.find("cale");
        const auto timp = element.find(kCheieTimp);
        if (caleJson == element.end() || !caleJson->is_string() || timp == element.end() ||
            !timp->is_number_integer()) {
            continue;
        }
        timpi[caleJson->get<std::string>()] = timp->get<std::int64_t>();
    }
    std::map<std::string, AmprentaAnterioara> citite;
    for (const lansator::IntrareManifest& intrare : manifest.fisiere) {
        const auto timp = timpi.find(intrare.cale);
        if (timp == timpi.end() || !EsteHex(intrare.sha256)) continue;
        citite[intrare.cale] = AmprentaAnterioara{intrare.octeti, timp->second, lansator::LaLitereMici(intrare.sha256)};
    }
    amprente = std::move(citite);
    return true;
}

}  // namespace publicare
