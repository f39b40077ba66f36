#pragma once
// The launcher's HTTP client over WinHTTP, with a fallback host list.
#include <string>
#include <vector>

#include "http/IHttp.h"
#include "http/ManerInternet.h"

namespace lansator {

// One host tried for every request: a name, optionally with ":port", and its scheme.
struct GazdaRezerva {
    std::string gazda;
    bool https;
};

// Built in: the update host (kActualizareHttps), then the fallback host over plain HTTP.
const std::vector<GazdaRezerva>& GazdeRezerva();

class WinHttpImpl : public IHttp {
public:
    WinHttpImpl();
    // Tests give their own table.
    explicit WinHttpImpl(std::vector<GazdaRezerva> gazde);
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
             long long& lungime, std::string& eroare) override;
    // The same, with "Range: bytes=deLa-(panaLa-1)" on every host.
    bool GetInterval(const std::string& url, long long deLa, long long panaLa, const FunctieDate& laDate,
                     int& codHttp, long long& lungime, std::string& eroare) override;

    // The host ("name[:port]") and scheme that answered the last Get; an empty name when that
    // Get failed. Lets a caller tell the update host over HTTPS from a fallback.
    const GazdaRezerva& GazdaRaspuns() const noexcept { return raspuns_; }

private:
    // panaLa < 0: to the end of the resource.
    bool Cere(const std::string& url, long long deLa, long long panaLa, const FunctieDate& laDate, int& codHttp,
              long long& lungime, std::string& eroare);

    ManerInternet sesiune_;  // empty when WinHttpOpen failed
    std::vector<GazdaRezerva> gazde_;
    GazdaRezerva raspuns_{std::string(), false};
};

}  // namespace lansator
