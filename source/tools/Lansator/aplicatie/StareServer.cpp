#include "aplicatie/StareServer.h"

#include <chrono>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "aplicatie/ConfigurareRulare.h"
#include "aplicatie/JurnalLansator.h"
#include "aplicatie/Sincronizari.h"
#include "aplicatie/StareComuna.h"
#include "platforma/JurnalFisier.h"
#include "transport/winhttp/WinHttpImpl.h"

namespace {

using nlohmann::json;

// A failed download and invalid JSON both give nullopt, so callers need a single test.
std::optional<json> CitesteDocument(lansator::IHttp& http, const std::string& nume) {
    std::string text;
    if (!lansator::DescarcaText(http, configurareRulare.urlBaza + "/" + nume, text)) return std::nullopt;
    try {
        return json::parse(text, nullptr, true, false);
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

struct StareServer {
    bool online = false;
    std::int32_t jucatori = 0;
    std::vector<CanalServer> canale;
};

// Throws the library's type error for a member of the wrong type or a top level that is not
// an object.
StareServer CitesteStarea(const json& document) {
    StareServer stare;
    if (document.is_object()) {
        const auto canale = document.find("canale");
        if (canale != document.end() && canale->is_array()) {
            for (const json& canal : *canale) {
                // Entries that are not objects are skipped without counting towards kCanaleMaxime.
                if (!canal.is_object()) continue;
                if (stare.canale.size() == kCanaleMaxime) break;
                stare.canale.push_back(
                    CanalServer{canal.value("nume", std::string("Canal")), static_cast<float>(canal.value("incarcare", 0.0))});
            }
        }
    }
    // A missing key takes the default, while a wrong type throws, so PublicaStarea drops the whole
    // document rather than publish part of it.
    stare.online = document.value("online", false);
    stare.jucatori = document.value("jucatori", std::int32_t{0});
    return stare;
}

// A missing or non-string member becomes an empty text, so one bad field does not cost the whole
// news list.
std::string Text(const json& element, const char* cheie) {
    const auto valoare = element.find(cheie);
    return valoare != element.end() && valoare->is_string() ? valoare->get<std::string>() : std::string();
}

std::vector<Stire> CitesteStirile(const json& document) {
    std::vector<Stire> stiri;
    if (!document.is_array()) return stiri;
    for (const json& element : document) {
        if (stiri.size() == kStiriMaxime) break;
        Stire stire;
        // An element that is not an object still adds an empty item, and that counts towards
        // kStiriMaxime.
        if (element.is_object()) {
            stire = Stire{Text(element, "data"),    Text(element, "titlu"),    Text(element, "text"),
                          Text(element, "data_en"), Text(element, "titlu_en"), Text(element, "text_en")};
        }
        stiri.push_back(std::move(stire));
    }
    return stiri;
}

void PublicaStarea(lansator::IHttp& http) {
    const std::optional<json> document = CitesteDocument(http, "stare.json");
    if (!document) return;
    StareServer stare;
    try {
        stare = CitesteStarea(*document);
    } catch (const json::exception&) {
        return;
    }
    // Taken after the network and parsing work, so readers see the flag, the player count and the
    // channels change together.
    BlocareStare blocare;
    stareComuna.stareIncarcata = 1;
    stareComuna.serverOnline = stare.online ? 1 : 0;
    stareComuna.jucatori = stare.jucatori;
    stareComuna.canale = std::move(stare.canale);
}

void PublicaStirile(lansator::IHttp& http) {
    const std::optional<json> document = CitesteDocument(http, "noutati.json");
    if (!document) return;
    // Valid JSON that is not an array gives an empty list, which is published as loaded.
    std::vector<Stire> stiri = CitesteStirile(*document);
    BlocareStare blocare;
    stareComuna.noutati = std::move(stiri);
    stareComuna.noutatiIncarcate = 1;
}

}  // namespace

void InterogheazaServerul(lansator::IHttp& http) {
    PublicaStarea(http);
    PublicaStirile(http);
}

DWORD WINAPI FirStareServer(LPVOID) {
    NumesteFirul("stare-server");
    // The program's stop reaches every wait of the poll: PLAY and closing never wait for a host.
    lansator::WinHttpImpl http(configurareRulare.gazde, Jurnal(), &iesireProgram);
    std::string gazdaAnterioara;
    // Polls once straight away, then after each wait of up to 60 seconds.
    do {
        // A failed poll (memory exhaustion included) only waits for the next one.
        try {
            InterogheazaServerul(http);
        } catch (const std::exception& exceptie) {
            Jurnal().Scrie(std::string("exceptie in firul starii serverului: ") + exceptie.what());
        }
        // The host of the poll's last document, logged when it changes.
        const lansator::GazdaRezerva raspuns = http.GazdaRaspuns();
        const std::string gazda = raspuns.gazda.empty() ? "nicio gazda" : lansator::DescriereGazda(raspuns);
        if (gazda != gazdaAnterioara) Jurnal().Scrie("starea serverului si noutatile: " + gazda);
        // Starting from an empty text, the first poll that does not throw always logs its host,
        // and later ones log only a change.
        gazdaAnterioara = gazda;
    } while (iesireProgram.Asteapta(std::chrono::seconds(60)));
    return 0;
}
