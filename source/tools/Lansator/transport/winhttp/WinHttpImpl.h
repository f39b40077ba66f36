#pragma once
// The launcher's HTTP client over WinHTTP, with a fallback host list.
#include <map>
#include <string>
#include <vector>

#include "comun/ControlRulare.h"
#include "comun/Jurnal.h"
#include "transport/IHttp.h"
#include "transport/winhttp/ManerInternet.h"

namespace lansator {

class WinHttpImpl : public IHttp {
public:
    // gazde: the hosts tried in order. jurnal (not owned, outliving the client) gets every host
    // that failed with the host tried next, and every answer from a host other than the URL's
    // own; a repeated event only its 1st, 10th, 100th... time. control (not owned, outliving
    // the client), when given, ends a request at once when cancelled, also inside a wait for the
    // host: the request's handle is closed under it.
    explicit WinHttpImpl(std::vector<GazdaRezerva> gazde, lansator::IJurnal& jurnal = lansator::JurnalNul(),
                         ControlRulare* control = nullptr);
    ~WinHttpImpl() override;
    WinHttpImpl(WinHttpImpl&&) noexcept = default;
    WinHttpImpl& operator=(WinHttpImpl&&) noexcept = default;
    WinHttpImpl(const WinHttpImpl&) = delete;
    WinHttpImpl& operator=(const WinHttpImpl&) = delete;

    // The URL's own host first, then every table row whose "name[:port]" differs from the URL's
    // ignoring ASCII case; the next host is tried only after a transport failure. Once the sink
    // has bytes, the next host is asked from the first byte it lacks (FluxReluat), codHttp and
    // lungime keep describing the first response, and an answer other than 200 or 206 there
    // fails that host without reaching the sink.
    bool Get(const std::string& url, long long deLa, const FunctieDate& laDate, int& codHttp,
             long long& lungime, DetaliuEroare& eroare) override;
    // The same, with "Range: bytes=deLa-(panaLa-1)" on every host.
    bool GetInterval(const std::string& url, long long deLa, long long panaLa, const FunctieDate& laDate,
                     int& codHttp, long long& lungime, DetaliuEroare& eroare) override;

    // Several ranges per request ("Range: bytes=a-b,c-d", up to 4000 characters) while the
    // host answers multipart/byteranges, one per request once a host has answered otherwise. A
    // transport failure or a malformed answer goes on with the next host, asking for what is
    // left from the first byte not received.
    bool GetIntervale(const std::string& url, const std::vector<IntervalOcteti>& intervale, const FunctieDateLa& laDate,
                      int& codHttp, DetaliuEroare& eroare) override;

    // The host ("name[:port]") and scheme that answered the last Get; an empty name when that
    // Get failed.
    GazdaRezerva GazdaRaspuns() const override { return raspuns_; }

    using IHttp::Get;
    using IHttp::GetInterval;
    using IHttp::GetIntervale;

private:
    // panaLa < 0: to the end of the resource.
    bool Cere(const std::string& url, long long deLa, long long panaLa, const FunctieDate& laDate, int& codHttp,
              long long& lungime, DetaliuEroare& eroare);
    void Jurnalizeaza(const std::string& eveniment);
    // Forgets the last answer's host; the hosts to try (the URL's own, then the table's others)
    // and the resource's path. False with eroare without a session or for an invalid URL.
    bool Pregateste(const std::string& url, std::vector<GazdaRezerva>& lista, std::wstring& resursa,
                    DetaliuEroare& eroare);

    ManerInternet sesiune_;  // empty when WinHttpOpen failed
    std::vector<GazdaRezerva> gazde_;
    lansator::IJurnal* jurnal_;
    ControlRulare* control_;
    std::map<std::string, long long> repetari_;  // of each logged event
    GazdaRezerva raspuns_{std::string(), false};
    bool unulPeCerere_ = false;  // a host answered a request for several ranges without multipart
};

}  // namespace lansator
