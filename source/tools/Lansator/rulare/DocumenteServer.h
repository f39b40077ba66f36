#pragma once
// The server status and news feed: two small documents of the update host, read into the
// launcher's record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rulare/StareLansator.h"
#include "transport/IHttp.h"

namespace lansator {

// Channels kept from the status document: more would push the server panel and its link
// buttons over the PLAY button, whose clicks they would then take.
inline constexpr std::size_t kCanaleMaxime = 10;
// News items kept from the news document.
inline constexpr std::size_t kStiriMaxime = 6;

struct StareServer {
    bool online = false;
    std::int32_t jucatori = 0;
    std::vector<CanalServer> canale;
};

// stare.json's text: false, and nothing to show, when it is not JSON or a member has the wrong
// type. Channels that are not objects are skipped, the first kCanaleMaxime kept.
bool CitesteStareServer(const std::string& text, StareServer& stare);
// noutati.json's text: false when it is not JSON; a top level that is no array is no news; an
// item that is no object is an empty one; the first kStiriMaxime kept.
bool CitesteNoutati(const std::string& text, std::vector<Stire>& stiri);

// One poll of both documents under urlBaza with the given client; publishes into stare what it
// could read, and leaves the rest as it was.
void InterogheazaServerul(IHttp& http, const std::string& urlBaza, StareLansator& stare);

}  // namespace lansator
