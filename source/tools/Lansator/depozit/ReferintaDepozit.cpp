/*
 * Reads the store's reference out of a manifest's JSON text and accepts it only when its parts
 * agree with each other. The values are gathered in a local copy and handed over last, so the
 * caller's struct stays as it was on every false return.
 */
#include "depozit/ReferintaDepozit.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "depozit/CaiDepozit.h"
#include "depozit/IndexDepozit.h"

namespace lansator {

bool CitesteReferintaDepozit(const std::string& textManifest, ReferintaDepozit& referinta, std::string& eroare) {
    eroare.clear();
    try {
        const nlohmann::json document = nlohmann::json::parse(textManifest);
        if (!document.is_object() || !document.contains(kCheieDepozit)) return false;
        const nlohmann::json& depozit = document.at(kCheieDepozit);
        ReferintaDepozit citita;
        // A missing key or a value of the wrong type throws here and ends in the catch below, as
        // does text that is not JSON.
        citita.index = depozit.at("index").get<std::string>();
        const std::int64_t octeti = depozit.at("octeti").get<std::int64_t>();
        // The order matters: DigestDinHex fills citita.sha256 before CaleIndex builds from it the
        // one path accepted.
        if (!DigestDinHex(depozit.at("sha256").get<std::string>(), citita.sha256) || octeti <= 0 ||
            static_cast<std::uint64_t>(octeti) > kMarimeMaximaIndex || citita.index != CaleIndex(citita.sha256)) {
            eroare = "depozit invalid in manifest";
            return false;
        }
        citita.octeti = static_cast<std::uint64_t>(octeti);
        referinta = std::move(citita);
        return true;
    } catch (const std::exception& e) {
        eroare = std::string("depozit invalid in manifest: ") + e.what();
        return false;
    }
}

}  // namespace lansator
