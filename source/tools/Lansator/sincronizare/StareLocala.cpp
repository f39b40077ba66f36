/*
 * Keeps the local state as a JSON document in the root folder and writes the version text beside
 * it. Loading reads the whole file, parses it and fills StareLocala, and ends with an empty state
 * when the file cannot be opened or parsed. Saving builds the text first, writes it to a side file
 * and renames that over the old record, so a failed write leaves the previous record in place.
 */
#include "sincronizare/StareLocala.h"

#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "sincronizare/CaiLocale.h"
#include "sincronizare/Fisier.h"

namespace lansator {
namespace {

constexpr const char* kNumeStare = "stare_descarcare.json";
constexpr std::size_t kBucataCitire = 65536;
constexpr const char* kCheieNumar = "numar_manifest";

std::string CitesteTot(std::FILE* fisier) {
    std::string text;
    std::vector<char> bucata(kBucataCitire);
    for (;;) {
        const std::size_t citit = std::fread(bucata.data(), 1, bucata.size(), fisier);
        // A read error ends the loop just as the end of the file does; a document cut short then
        // fails to parse and IncarcaStare resets the state.
        if (citit == 0) break;
        text.append(bucata.data(), citit);
    }
    return text;
}

// A missing key takes its default, but a key of the wrong type throws, so one bad field makes
// IncarcaStare drop the whole state, not just that entry.
void CitesteDocument(const nlohmann::json& document, StareLocala& stare) {
    stare.versiune = document.value("versiune", std::string());
    stare.complet = document.value("complet", false);
    // Zero means no serial: TextStare leaves the key out then, and this default reads it back as
    // 0.
    stare.numarManifest = document.value(kCheieNumar, std::int64_t{0});
    const auto fisiere = document.find("fisiere");
    if (fisiere == document.end() || !fisiere->is_array()) return;
    for (const nlohmann::json& element : *fisiere) {
        if (!element.is_object()) continue;
        std::string cale = element.value("cale", std::string());
        if (cale.empty()) continue;
        IntrareStare intrare;
        intrare.sha256 = element.value("sha256", std::string());
        // std::int64_t, not long long: a boolean must be a type error in both builds.
        intrare.octeti = element.value("octeti", std::int64_t{-1});
        intrare.mtime = element.value("mtime", std::int64_t{-1});
        // When a path appears twice, the later element replaces the earlier one.
        stare.fisiere[std::move(cale)] = std::move(intrare);
    }
}

std::string TextStare(const StareLocala& stare) {
    nlohmann::json fisiere = nlohmann::json::array();
    for (const auto& [cale, intrare] : stare.fisiere) {
        fisiere.push_back({{"cale", cale}, {"sha256", intrare.sha256}, {"octeti", intrare.octeti},
                           {"mtime", intrare.mtime}});
    }
    nlohmann::json document = nlohmann::json::object();
    document["versiune"] = stare.versiune;
    document["complet"] = stare.complet;
    // Absent until a serial is seen: the layout of a folder without one stays as it was.
    if (stare.numarManifest != 0) document[kCheieNumar] = stare.numarManifest;
    document["fisiere"] = std::move(fisiere);
    // Invalid UTF-8 in a path must not throw out of a save; such a record can never match anyway.
    return document.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void IncarcaStare(const std::string& radacina, StareLocala& stare) {
    stare = StareLocala();
    std::string text;
    {
        const Fisier fisier = DeschideFisier(CaleLocala(radacina, kNumeStare), "rb");
        if (!fisier) return;
        text = CitesteTot(fisier.get());
    }
    try {
        CitesteDocument(nlohmann::json::parse(text, nullptr, true, false), stare);
    } catch (const std::exception&) {
        // The exception can come after some fields and entries were filled in; the reset keeps a
        // half-read state from the caller.
        stare = StareLocala();
    }
}

bool SalveazaStare(const std::string& radacina, const StareLocala& stare, std::string& eroare) {
    const std::string destinatie = CaleLocala(radacina, kNumeStare);
    const std::string temporar = destinatie + ".tmp";
    const std::string text = TextStare(stare);
    {
        // The inner scope closes the file before the rename, which Windows can refuse while it is
        // open.
        Fisier fisier = DeschideFisier(temporar, "wb");
        if (!fisier) {
            eroare = "nu pot deschide " + temporar;
            return false;
        }
        // The flush is checked too: a small text sits in the stdio buffer until then, and a
        // failed flush must not put a truncated file in place of a good one.
        if (std::fwrite(text.data(), 1, text.size(), fisier.get()) != text.size() ||
            std::fflush(fisier.get()) != 0) {
            eroare = "nu pot scrie in " + temporar;
            return false;
        }
    }
    const std::filesystem::path caleTemporara = CaleDinUtf8(temporar);
    const std::filesystem::path caleFinala = CaleDinUtf8(destinatie);
    std::error_code eroareSistem;
    std::filesystem::rename(caleTemporara, caleFinala, eroareSistem);
    if (eroareSistem) {
        // If the first rename fails, the old record is removed and the rename tried once more. The
        // removal's own error is ignored because the second rename decides the result, clearing
        // eroareSistem when it succeeds.
        std::error_code ignorata;
        std::filesystem::remove(caleFinala, ignorata);
        std::filesystem::rename(caleTemporara, caleFinala, eroareSistem);
    }
    if (eroareSistem) {
        eroare = "nu pot redenumi " + temporar + " -> " + destinatie + ": " + eroareSistem.message();
        return false;
    }
    return true;
}

// An empty version leaves an existing file untouched. Otherwise the content is replaced, with no
// line end: "1.2" gives "version 1.2". A failure is not reported to the caller.
void ScrieVersiune(const std::string& radacina, const std::string& versiune) {
    if (versiune.empty()) return;
    const Fisier fisier = DeschideFisier(CaleLocala(radacina, "version.txt"), "wb");
    if (!fisier) return;
    const std::string text = "version " + versiune;
    std::fwrite(text.data(), 1, text.size(), fisier.get());
}

}  // namespace lansator
