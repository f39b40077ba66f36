/*
 * Plays a web server from memory. Each request, whole or by interval, ends in Raspunde, which
 * records it, takes the next scripted answer or works out a default one, and then feeds the bytes
 * to the caller's callback. Bodies, queued answers and the record are shared by the clients, and
 * the request path touches them under one lock.
 */
#include "ajutor/HttpScriptat.h"

#include <algorithm>

namespace lansator::teste {
namespace {

// Largest piece given to laDate in one call: 150000 bytes arrive as 65536, 65536 and 18928.
constexpr std::size_t kBlocMaxim = 65536;

// Holds a reference and owns nothing, so destroying it leaves the answers and the record in place
// for the test to read.
class ClientImprumutat : public IHttp {
public:
    explicit ClientImprumutat(IHttp& interior) : interior_(interior) {}
    bool Get(const std::string& url, long long deLa, const FunctieDate& laDate, int& codHttp, long long& lungime,
             DetaliuEroare& eroare) override {
        return interior_.Get(url, deLa, laDate, codHttp, lungime, eroare);
    }
    bool GetInterval(const std::string& url, long long deLa, long long panaLa, const FunctieDate& laDate,
                     int& codHttp, long long& lungime, DetaliuEroare& eroare) override {
        return interior_.GetInterval(url, deLa, panaLa, laDate, codHttp, lungime, eroare);
    }

private:
    IHttp& interior_;
};

}  // namespace

std::unique_ptr<IHttp> HttpScriptat::Client() { return std::make_unique<ClientImprumutat>(*this); }

void HttpScriptat::Serveste(const std::string& url, std::string corp) { corpuri_[url] = std::move(corp); }

void HttpScriptat::Programeaza(const std::string& url, std::vector<RaspunsScriptat> raspunsuri) {
    auto& coada = programate_[url];
    coada.insert(coada.end(), raspunsuri.begin(), raspunsuri.end());
}

std::vector<long long> HttpScriptat::DeLaCerute() const {
    std::vector<long long> deLa;
    for (const Cerere& cerere : cereri_) deLa.push_back(cerere.deLa);
    return deLa;
}

// Raspunde calls this with lacat_ held, since it pops the queue. A scripted answer wins even for a
// URL with no served body.
RaspunsScriptat HttpScriptat::Urmatorul(const std::string& url, long long deLa, long long panaLa) {
    auto programat = programate_.find(url);
    if (programat != programate_.end() && !programat->second.empty()) {
        RaspunsScriptat raspuns = programat->second.front();
        programat->second.pop_front();
        return raspuns;
    }
    RaspunsScriptat implicit;
    // With a body of 1000 bytes, Get from 0 keeps the default 200, from 400 gives 206 and from
    // 1000 gives 416. An interval from 0 gives 206, because its panaLa is not negative.
    const auto servit = corpuri_.find(url);
    if (servit == corpuri_.end())
        implicit.cod = 404;
    else if (deLa > 0 || panaLa >= 0)
        implicit.cod = deLa < static_cast<long long>(servit->second.size()) ? 206 : 416;
    return implicit;
}

bool HttpScriptat::Get(const std::string& url, long long deLa, const FunctieDate& laDate, int& codHttp,
                       long long& lungime, DetaliuEroare& eroare) {
    return Raspunde(url, deLa, -1, laDate, codHttp, lungime, eroare);
}

bool HttpScriptat::GetInterval(const std::string& url, long long deLa, long long panaLa, const FunctieDate& laDate,
                               int& codHttp, long long& lungime, DetaliuEroare& eroare) {
    return Raspunde(url, deLa, panaLa, laDate, codHttp, lungime, eroare);
}

bool HttpScriptat::Raspunde(const std::string& url, long long deLa, long long panaLa, const FunctieDate& laDate,
                            int& codHttp, long long& lungime, DetaliuEroare& eroare) {
    RaspunsScriptat raspuns;
    std::string intreg;
    {
        // The body is copied out under the lock and delivered after it is released, so a callback
        // may start another request without a deadlock.
        const std::lock_guard<std::mutex> blocare(lacat_);
        cereri_.push_back({url, deLa, panaLa});
        raspuns = Urmatorul(url, deLa, panaLa);
        const auto servit = corpuri_.find(url);
        if (servit != corpuri_.end()) intreg = servit->second;
    }

    // The interval is half open: deLa 100 and panaLa 300 give 200 bytes. The start is clamped to
    // the body's size because substr throws beyond it.
    std::string incarcatura;
    if (raspuns.corp)
        incarcatura = *raspuns.corp;
    else if (raspuns.cod == 200)
        incarcatura = intreg;
    else if (raspuns.cod == 206)
        incarcatura = intreg.substr(std::min(intreg.size(), static_cast<std::size_t>(std::max(deLa, 0LL))),
                                    panaLa < 0 ? std::string::npos : static_cast<std::size_t>(panaLa - deLa));
    else
        incarcatura = "eroare " + std::to_string(raspuns.cod);
    // With repetaPrimii 3, "abcdef" arrives as "abcabcdef".
    const std::string livrat =
        incarcatura.substr(0, static_cast<std::size_t>(raspuns.repetaPrimii)) + incarcatura;
    // The cut counts delivered bytes, repeated ones included. At 0 the callback gets nothing; at
    // the full length or more there is no cut.
    const bool rupt = raspuns.rupeDupa >= 0 && raspuns.rupeDupa < static_cast<long long>(livrat.size());
    const std::size_t deLivrat = rupt ? static_cast<std::size_t>(raspuns.rupeDupa) : livrat.size();

    codHttp = raspuns.cod;
    // The announced length leaves out the repeated bytes and is set even when the connection will
    // drop.
    lungime = static_cast<long long>(incarcatura.size());
    for (std::size_t pozitie = 0; pozitie < deLivrat; pozitie += kBlocMaxim) {
        const std::size_t bloc = std::min(kBlocMaxim, deLivrat - pozitie);
        // A callback that refuses data ends the request with true and no error text. False is kept
        // for the scripted drop, so a 404 returns true as well.
        if (laDate && !laDate(livrat.data() + pozitie, static_cast<unsigned>(bloc))) return true;
    }
    if (rupt) eroare = DetaliuText(raspuns.eroare);
    return !rupt;
}

}  // namespace lansator::teste
