/*
 * Splits a URL by scheme, then at the first slash, and leaves the host part to DescompuneGazda,
 * which also serves bare "name:port" settings. Outputs are filled along the way, so they may be
 * partly written when the result is false.
 */
#include "transport/PartiUrl.h"

namespace lansator {
namespace {

bool IncepeCu(const std::string& text, const char* prefix, std::size_t lungime) {
    return text.size() >= lungime && text.compare(0, lungime, prefix) == 0;
}

bool CitestePort(const std::string& text, std::uint16_t& port) {
    // Five digits keep valoare at 99999 or less, so it cannot overflow before the range check; an
    // empty text, as after "name:", is refused.
    if (text.empty() || text.size() > 5) return false;
    unsigned valoare = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        valoare = valoare * 10 + static_cast<unsigned>(c - '0');
    }
    if (valoare == 0 || valoare > 65535) return false;
    port = static_cast<std::uint16_t>(valoare);
    return true;
}

}  // namespace

bool DescompuneGazda(const std::string& autoritate, bool https, std::string& gazda, std::uint16_t& port) {
    const std::size_t douaPuncte = autoritate.find(':');
    // Without a colon the count is npos and substr takes the whole text.
    gazda = autoritate.substr(0, douaPuncte);
    if (gazda.empty()) return false;
    if (douaPuncte == std::string::npos) {
        port = https ? 443 : 80;
        return true;
    }
    return CitestePort(autoritate.substr(douaPuncte + 1), port);
}

bool DescompuneUrl(const std::string& url, PartiUrl& parti) {
    std::size_t inceput = 0;
    if (IncepeCu(url, "https://", 8)) {
        parti.https = true;
        inceput = 8;
    } else if (IncepeCu(url, "http://", 7)) {
        parti.https = false;
        inceput = 7;
    } else {
        return false;
    }
    const std::size_t bara = url.find('/', inceput);
    parti.autoritate = url.substr(inceput, bara == std::string::npos ? std::string::npos : bara - inceput);
    parti.resursa = bara == std::string::npos ? "/" : url.substr(bara);
    return DescompuneGazda(parti.autoritate, parti.https, parti.gazda, parti.port);
}

}  // namespace lansator
