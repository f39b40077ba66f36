/*
 * Turns the status and news documents into values and publishes them to the launcher's record.
 * Each reader reports unparsable text as false, so JSON errors do not reach the poll. The two
 * documents are handled separately: a failure of one does not keep the other from being published.
 */
#include "rulare/DocumenteServer.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace lansator {

namespace {

using nlohmann::json;

bool Parseaza(const std::string& text, json& document) {
    try {
        // No parser callback, exceptions on, comments in the JSON refused.
        document = json::parse(text, nullptr, true, false);
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

std::string Text(const json& element, const char* cheie) {
    // A missing member and one of another type both give an empty text, so a faulty news item does
    // not throw.
    const auto valoare = element.find(cheie);
    return valoare != element.end() && valoare->is_string() ? valoare->get<std::string>() : std::string();
}

}  // namespace

bool CitesteStareServer(const std::string& text, StareServer& stare) {
    json document;
    if (!Parseaza(text, document)) return false;
    StareServer citita;
    // The library's type error for a member of the wrong type or a top level that is not an
    // object.
    try {
        if (document.is_object()) {
            const auto canale = document.find("canale");
            if (canale != document.end() && canale->is_array()) {
                for (const json& canal : *canale) {
                    if (!canal.is_object()) continue;
                    // Tested after the skip, so entries that are not objects do not use up the
                    // limit.
                    if (citita.canale.size() == kCanaleMaxime) break;
                    // The defaults stand in for missing members only; one of the wrong type throws
                    // and discards the whole document.
                    citita.canale.push_back(CanalServer{canal.value("nume", std::string("Canal")),
                                                        static_cast<float>(canal.value("incarcare", 0.0))});
                }
            }
        }
        // On a top level that is not an object this call throws, which gives the false result.
        citita.online = document.value("online", false);
        citita.jucatori = document.value("jucatori", std::int32_t{0});
    } catch (const json::exception&) {
        return false;
    }
    // Assigned last, so a failed read leaves the caller's value untouched.
    stare = std::move(citita);
    return true;
}

bool CitesteNoutati(const std::string& text, std::vector<Stire>& stiri) {
    json document;
    if (!Parseaza(text, document)) return false;
    stiri.clear();
    if (!document.is_array()) return true;
    for (const json& element : document) {
        if (stiri.size() == kStiriMaxime) break;
        Stire stire;
        if (element.is_object()) {
            stire = Stire{Text(element, "data"),    Text(element, "titlu"),    Text(element, "text"),
                          Text(element, "data_en"), Text(element, "titlu_en"), Text(element, "text_en")};
        }
        // An item that is not an object is still added, empty, and counts towards the limit.
        stiri.push_back(std::move(stire));
    }
    return true;
}

void InterogheazaServerul(IHttp& http, const std::string& urlBaza, StareLansator& stare) {
    std::string text;
    StareServer server;
    if (DescarcaText(http, urlBaza + "/stare.json", text) && CitesteStareServer(text, server))
        stare.PublicaStarea(server.online, server.jucatori, std::move(server.canale));
    std::vector<Stire> stiri;
    if (DescarcaText(http, urlBaza + "/noutati.json", text) && CitesteNoutati(text, stiri))
        stare.PublicaNoutatile(std::move(stiri));
}

}  // namespace lansator
