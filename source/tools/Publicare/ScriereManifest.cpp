/*
 * Turns a release's entries into JSON text and puts text on disk through a side file and a rename.
 * TextManifest and TextFapte walk the entries in the order given, build an ordered document and
 * pass it to Serializeaza without touching the disk. ScrieAtomic takes finished text and knows
 * nothing of its contents. Failures come back as false with a message in eroare.
 */
#include "ScriereManifest.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "depozit/CaiDepozit.h"
#include "disc/CaiLocale.h"
#include "disc/Disc.h"
#include "disc/Fisier.h"

namespace publicare {
namespace {

// dump throws on a string that is not valid UTF-8; the catch turns that into false, and text keeps
// its old value because the assignment is never reached. Keys come out in the order they were
// added, so reordering the assignments in the callers changes the published bytes.
bool Serializeaza(const nlohmann::ordered_json& document, std::string& text, std::string& eroare) {
    try {
        text = document.dump(1) + "\n";
        return true;
    } catch (const std::exception& e) {
        eroare = std::string("nu pot scrie manifestul: ") + e.what();
        return false;
    }
}

}  // namespace

bool TextManifest(const std::string& versiune, std::int64_t numar, const std::vector<IntrarePublicata>& intrari,
                  const lansator::ReferintaDepozit* depozit, std::string& text, std::string& eroare) {
    // Made an array at once, so that a release with no entries gives [] and not null.
    nlohmann::ordered_json fisiere = nlohmann::ordered_json::array();
    std::int64_t total = 0;
    for (const IntrarePublicata& intrare : intrari) {
        nlohmann::ordered_json element;
        element["cale"] = intrare.cale;
        element["octeti"] = intrare.fapte.octeti;
        element["sha256"] = intrare.sha256;
        if (!intrare.atribute.profil.empty()) element["profil"] = intrare.atribute.profil;
        if (!intrare.atribute.politica.empty()) element["politica"] = intrare.atribute.politica;
        if (!intrare.atribute.url.empty()) element["url"] = intrare.atribute.url;
        // The map and its digest are written together or not at all.
        if (!intrare.harta.empty()) {
            element["harta_blocuri"] = intrare.harta;
            element["sha256_harta"] = intrare.sha256Harta;
        }
        fisiere.push_back(std::move(element));
        total += intrare.fapte.octeti;
    }
    nlohmann::ordered_json document;
    document["versiune"] = versiune;
    document[kCheieNumar] = numar;
    document["total_octeti"] = total;
    document["fisiere"] = std::move(fisiere);
    if (depozit != nullptr) {
        // A list of pairs that each start with a string becomes a JSON object, here with three
        // keys.
        document[lansator::kCheieDepozit] = {{"index", depozit->index},
                                             {"sha256", lansator::HexDigest(depozit->sha256)},
                                             {"octeti", depozit->octeti}};
    }
    return Serializeaza(document, text, eroare);
}

bool TextFapte(const std::vector<IntrarePublicata>& intrari, std::string& text, std::string& eroare) {
    nlohmann::ordered_json fisiere = nlohmann::ordered_json::array();
    for (const IntrarePublicata& intrare : intrari) {
        nlohmann::ordered_json element;
        element["cale"] = intrare.cale;
        element["sha256"] = intrare.sha256;
        element["octeti"] = intrare.fapte.octeti;
        element[kCheieTimp] = intrare.fapte.modificare;
        element[kCheieSchimbare] = intrare.fapte.schimbare;
        element[kCheieInod] = intrare.fapte.inod;
        fisiere.push_back(std::move(element));
    }
    nlohmann::ordered_json document;
    document["fisiere"] = std::move(fisiere);
    return Serializeaza(document, text, eroare);
}

bool ScrieAtomic(const std::string& cale, const std::string& text, std::string& eroare) {
    const std::string temporar = cale + ".tmp";
    bool scris = false;
    {
        lansator::Disc disc;  // the plain one: the publisher's files are its own
        // Binary mode keeps the bytes as given, with no newline translation, so a signature made
        // over the text also fits the file.
        const lansator::Fisier fisier = disc.Deschide(temporar, "wb");
        if (!fisier) {
            eroare = "nu pot deschide " + temporar + ": " + std::strerror(errno);
            return false;
        }
        // fwrite may only fill the buffer; the flush makes a full disk show here, before the old
        // file is replaced.
        scris = std::fwrite(text.data(), 1, text.size(), fisier.get()) == text.size() &&
                std::fflush(fisier.get()) == 0;
    }
    std::error_code cod;
    if (scris) {
        std::filesystem::rename(lansator::CaleDinUtf8(temporar), lansator::CaleDinUtf8(cale), cod);
        if (!cod) return true;
        eroare = "nu pot muta " + temporar + " peste " + cale + ": " + cod.message();
    } else {
        eroare = "nu pot scrie " + temporar;
    }
    // cod can be reused here: the rename's message is already in eroare.
    std::filesystem::remove(lansator::CaleDinUtf8(temporar), cod);
    return false;
}

}  // namespace publicare
