#include "stare/StareLocala.h"

#include <exception>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "disc/CaiLocale.h"
#include "disc/Disc.h"
#include "disc/Fisier.h"
#include "disc/InlocuireFisier.h"

namespace lansator {
namespace {

constexpr const char* kNumeStare = "stare_descarcare.json";
constexpr std::size_t kBucataCitire = 65536;
constexpr const char* kCheieNumar = "numar_manifest";
constexpr const char* kCheieNumarComplet = "numar_complet";
constexpr const char* kCheieNumere = "numere_manifest";

std::string CitesteTot(std::FILE* fisier) {
    std::string text;
    std::vector<char> bucata(kBucataCitire);
    for (;;) {
        const std::size_t citit = std::fread(bucata.data(), 1, bucata.size(), fisier);
        if (citit == 0) break;
        text.append(bucata.data(), citit);
    }
    return text;
}

// False for an element to skip: not an object, or without a path. Throws on a key of the wrong type.
bool CitesteInregistrare(const nlohmann::json& element, std::string& cale, IntrareStare& intrare) {
    if (!element.is_object()) return false;
    cale = element.value("cale", std::string());
    if (cale.empty()) return false;
    intrare.sha256 = element.value("sha256", std::string());
    // std::int64_t, not long long: a boolean must be a type error in both builds.
    intrare.octeti = element.value("octeti", std::int64_t{-1});
    intrare.mtime = element.value("mtime", std::int64_t{-1});
    return true;
}

void CitesteDocument(const nlohmann::json& document, StareLocala& stare) {
    stare.versiune = document.value("versiune", std::string());
    stare.complet = document.value("complet", false);
    stare.numarManifest = document.value(kCheieNumar, std::int64_t{0});
    stare.numarComplet = document.value(kCheieNumarComplet, std::int64_t{0});
    const auto numere = document.find(kCheieNumere);
    if (numere != document.end()) {
        // A value of the wrong type throws here, like any other key: a damaged state.
        for (const auto& [gazda, inregistrare] : numere->get_ref<const nlohmann::json::object_t&>()) {
            stare.numerePeGazda[gazda] = NumarAcceptat{inregistrare.at("numar").get<std::int64_t>(),
                                                       inregistrare.value("sha256", std::string())};
        }
    }
    const auto fisiere = document.find("fisiere");
    if (fisiere == document.end() || !fisiere->is_array()) return;
    for (const nlohmann::json& element : *fisiere) {
        std::string cale;
        IntrareStare intrare;
        if (CitesteInregistrare(element, cale, intrare)) stare.fisiere[std::move(cale)] = std::move(intrare);
    }
}

void CitesteJurnalul(Disc& disc, const std::string& radacina, StareLocala& stare) {
    std::string text;
    {
        const Fisier fisier = disc.Deschide(CaleLocala(radacina, kNumeJurnalStare), "rb");
        if (!fisier) return;
        text = CitesteTot(fisier.get());
    }
    for (std::size_t inceput = 0; inceput < text.size();) {
        std::size_t sfarsit = text.find('\n', inceput);
        if (sfarsit == std::string::npos) sfarsit = text.size();
        try {
            std::string cale;
            IntrareStare intrare;
            const nlohmann::json linie = nlohmann::json::parse(text.begin() + static_cast<std::ptrdiff_t>(inceput),
                                                               text.begin() + static_cast<std::ptrdiff_t>(sfarsit),
                                                               nullptr, true, false);
            if (CitesteInregistrare(linie, cale, intrare)) {
                if (intrare.sha256.empty())
                    stare.fisiere.erase(cale);  // withdrawn before its file was replaced
                else
                    stare.fisiere[std::move(cale)] = std::move(intrare);
            }
        } catch (const std::exception&) {
        }
        inceput = sfarsit + 1;
    }
}

// False when the journal ends in a line cut short (a crash in the middle of an append): the next
// records must start on a line of their own, or the reader would drop them with the fragment.
// True for a journal that is missing or empty; false for one that cannot be read, since an empty
// line costs the reader nothing.
bool UltimulOctetEsteLinieNoua(Disc& disc, const std::string& jurnal) {
    const Fisier fisier = disc.Deschide(jurnal, "rb");
    if (!fisier) return disc.Fapte(jurnal).marime <= 0;
    if (std::fseek(fisier.get(), -1, SEEK_END) != 0) return true;
    return std::fgetc(fisier.get()) == '\n';
}

nlohmann::json ObiectInregistrare(const std::string& cale, const IntrareStare& intrare) {
    return {{"cale", cale}, {"sha256", intrare.sha256}, {"octeti", intrare.octeti}, {"mtime", intrare.mtime}};
}

std::string TextStare(const StareLocala& stare) {
    nlohmann::json fisiere = nlohmann::json::array();
    for (const auto& [cale, intrare] : stare.fisiere) fisiere.push_back(ObiectInregistrare(cale, intrare));
    nlohmann::json document = nlohmann::json::object();
    document["versiune"] = stare.versiune;
    document["complet"] = stare.complet;
    // Absent until a serial is seen: the layout of a folder without one stays as it was.
    if (stare.numarManifest != 0) document[kCheieNumar] = stare.numarManifest;
    if (stare.numarComplet != 0) document[kCheieNumarComplet] = stare.numarComplet;
    if (!stare.numerePeGazda.empty()) {
        nlohmann::json numere = nlohmann::json::object();
        for (const auto& [gazda, inregistrare] : stare.numerePeGazda)
            numere[gazda] = {{"numar", inregistrare.numar}, {"sha256", inregistrare.sha256}};
        document[kCheieNumere] = std::move(numere);
    }
    document["fisiere"] = std::move(fisiere);
    // Invalid UTF-8 in a path must not throw out of a save; such a record can never match anyway.
    return document.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Writes text into cale opened with mod and makes it durable.
bool ScrieSiGoleste(Disc& disc, const std::string& cale, const char* mod, const std::string& text,
                    DetaliuEroare& eroare) {
    const Fisier fisier = disc.Deschide(cale, mod);
    if (!fisier) {
        eroare = Detaliu(CodDetaliu::NuPotDeschide, {cale});
        return false;
    }
    int codSistem = 0;
    if (std::fwrite(text.data(), 1, text.size(), fisier.get()) != text.size() ||
        !disc.GolesteDeschis(fisier.get(), cale, codSistem)) {
        eroare = Detaliu(CodDetaliu::NuPotScrie, {cale});
        return false;
    }
    return true;
}

}  // namespace

bool ScrieLateralGolit(Disc& disc, const std::string& destinatie, const std::string& text, std::string& eroare) {
    // A failed flush must not put a truncated or unwritten file in place of a good one.
    DetaliuEroare detaliu;
    const bool scris = ScrieSiGoleste(disc, destinatie + ".tmp", "wb", text, detaliu);
    if (!scris) eroare = TextDetaliu(detaliu);
    return scris;
}

bool PuneLateralul(Disc& disc, const std::string& destinatie, std::string& eroare) {
    const std::string temporar = destinatie + ".tmp";
    // The old file stays until the new one has replaced it: removing it first would lose the
    // state for good if the rename then failed or the process ended.
    const FunctieMutare muta = [&](std::error_code& e) { return disc.MutaDurabil(temporar, destinatie, e); };
    std::error_code eroareSistem;
    int cauza = 0;
    if (!InlocuiesteFaraStergere(disc, muta, destinatie, eroareSistem, cauza)) {
        eroare = TextDetaliu(Detaliu(CodDetaliu::NuPotRedenumi, {temporar, destinatie, eroareSistem.message()}));
        return false;
    }
    return true;
}

bool ScrieFisierDurabil(Disc& disc, const std::string& destinatie, const std::string& text, std::string& eroare) {
    return ScrieLateralGolit(disc, destinatie, text, eroare) && PuneLateralul(disc, destinatie, eroare);
}

bool IncarcaStare(Disc& disc, const std::string& radacina, StareLocala& stare) {
    stare = StareLocala();
    std::string text;
    bool citit = false;
    {
        const Fisier fisier = disc.Deschide(CaleLocala(radacina, kNumeStare), "rb");
        if (fisier) text = CitesteTot(fisier.get());
        citit = static_cast<bool>(fisier);
    }
    try {
        if (citit) CitesteDocument(nlohmann::json::parse(text, nullptr, true, false), stare);
    } catch (const std::exception&) {
        stare = StareLocala();
        citit = false;
    }
    CitesteJurnalul(disc, radacina, stare);
    return citit;
}

bool SalveazaStare(Disc& disc, const std::string& radacina, const StareLocala& stare, std::string& eroare) {
    const std::string destinatie = CaleLocala(radacina, kNumeStare);
    if (!ScrieFisierDurabil(disc, destinatie, TextStare(stare), eroare)) return false;
    std::error_code ignorata;
    disc.Sterge(CaleLocala(radacina, kNumeJurnalStare), ignorata);
    return true;
}

bool AdaugaInJurnal(Disc& disc, const std::string& radacina,
                    const std::vector<std::pair<std::string, IntrareStare>>& inregistrari, DetaliuEroare& eroare) {
    std::string text;
    for (const auto& [cale, intrare] : inregistrari) {
        text += ObiectInregistrare(cale, intrare).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        text += '\n';
    }
    const std::string jurnal = CaleLocala(radacina, kNumeJurnalStare);
    if (!UltimulOctetEsteLinieNoua(disc, jurnal)) text.insert(text.begin(), '\n');
    return ScrieSiGoleste(disc, jurnal, "ab", text, eroare);
}

void StergeVersiune(Disc& disc, const std::string& radacina) {
    std::error_code ignorata;
    disc.Sterge(CaleLocala(radacina, "version.txt"), ignorata);
}

void ScrieVersiune(Disc& disc, const std::string& radacina, const std::string& versiune) {
    if (versiune.empty()) return;
    const std::string destinatie = CaleLocala(radacina, "version.txt");
    std::string ignorata;
    ScrieFisierDurabil(disc, destinatie, "version " + versiune, ignorata);
}

}  // namespace lansator
