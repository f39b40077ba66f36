/*
 * Loads the previous manifest and pairs its digests with the disc facts kept in its side file, so
 * that unchanged files need not be read. An entry becomes reusable only when both sources agree on
 * it; the others are left out without an error and so get hashed again. CitesteManifestAnterior
 * gathers the entries and the manifest's own write time, and PoateFiRefolosita needs both to judge
 * a file.
 */
#include "ManifestAnterior.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "CitireFisier.h"
#include "ScriereManifest.h"
#include "disc/CaiLocale.h"
#include "manifest/Manifest.h"

namespace publicare {
namespace {

bool EsteHex(const std::string& text) {
    return text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

struct FapteInregistrate {
    FapteDisc fapte;
    std::string sha256;
};

// The side file's records by path; none when it is missing or damaged.
std::map<std::string, FapteInregistrate> CitesteFapte(const std::string& cale) {
    std::map<std::string, FapteInregistrate> fapte;
    std::string text;
    if (!CitesteFisier(cale, text)) return fapte;
    try {
        const nlohmann::json document = nlohmann::json::parse(text);
        for (const nlohmann::json& element : document.at("fisiere")) {
            FapteInregistrate inregistrate;
            inregistrate.sha256 = element.at("sha256").get<std::string>();
            inregistrate.fapte.octeti = element.at("octeti").get<std::int64_t>();
            inregistrate.fapte.modificare = element.at(kCheieTimp).get<std::int64_t>();
            inregistrate.fapte.schimbare = element.at(kCheieSchimbare).get<std::int64_t>();
            inregistrate.fapte.inod = element.at(kCheieInod).get<std::uint64_t>();
            fapte[element.at("cale").get<std::string>()] = std::move(inregistrate);
        }
    } catch (const std::exception&) {
        // at() and get() throw on a missing key or a wrong type. One bad record discards all of
        // them, so a damaged side file costs time but never gives half a list.
        fapte.clear();
    }
    return fapte;
}

}  // namespace

bool CitesteManifestAnterior(const std::string& cale, ManifestAnterior& anterior, std::string& eroare) {
    std::string text;
    FapteDisc fapteManifest;
    if (!CitesteFisier(cale, text) || !CitesteFapteDisc(cale, fapteManifest)) {
        eroare = "manifest anterior: nu pot citi " + cale;
        return false;
    }
    lansator::Manifest manifest;
    if (!lansator::ParseazaManifest(text, "", manifest, eroare)) {
        eroare = "manifest anterior " + cale + ": " + eroare;
        return false;
    }
    // Filled aside and moved out at the end, so the caller's object stays as it was when an
    // earlier step fails.
    ManifestAnterior citit;
    citit.areDepozit = lansator::CitesteReferintaDepozit(text, citit.depozit, citit.depozitInvalid);
    citit.numar = manifest.numar;
    citit.scrisLa = fapteManifest.modificare;
    const std::map<std::string, FapteInregistrate> inregistrate = CitesteFapte(cale + kSufixFapte);
    for (const lansator::IntrareManifest& intrare : manifest.fisiere) {
        const auto fapte = inregistrate.find(intrare.cale);
        // Size and digest must match the manifest's entry, since a side file that belongs to
        // another manifest would describe other bytes. Case is ignored here and the digest is then
        // stored in lower case.
        if (fapte == inregistrate.end() || !EsteHex(intrare.sha256) || fapte->second.fapte.octeti != intrare.octeti ||
            !lansator::EgalFaraMajuscule(fapte->second.sha256, intrare.sha256)) {
            continue;
        }
        citit.amprente[intrare.cale] = AmprentaAnterioara{fapte->second.fapte, lansator::LaLitereMici(intrare.sha256)};
    }
    anterior = std::move(citit);
    return true;
}

// Both times must be strictly before scrisLa. With scrisLa = 1000, a file last modified at 999 can
// keep its digest, while one modified at 1000 is read even if all four facts match.
bool PoateFiRefolosita(const AmprentaAnterioara& amprenta, const FapteDisc& fapte, std::int64_t scrisLa) {
    const FapteDisc& inregistrate = amprenta.fapte;
    return inregistrate.octeti == fapte.octeti && inregistrate.modificare == fapte.modificare &&
           inregistrate.schimbare == fapte.schimbare && inregistrate.inod == fapte.inod &&
           fapte.modificare < scrisLa && fapte.schimbare < scrisLa;
}

}  // namespace publicare
