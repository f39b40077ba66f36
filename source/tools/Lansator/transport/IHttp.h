#pragma once
// The HTTP client seen by the engine: one GET, optionally from a byte offset, streamed to a sink.
#include <functional>
#include <string>
#include <vector>

#include "comun/DetaliuEroare.h"
#include "transport/GazdaRezerva.h"
#include "transport/IntervaleOcteti.h"

namespace lansator {

// Called with each block of body bytes (1 to 65536) in arrival order; false stops the transfer.
using FunctieDate = std::function<bool(const char* date, unsigned lungime)>;

class IHttp {
public:
    virtual ~IHttp() = default;

    // deLa > 0 asks for "Range: bytes=deLa-". codHttp is written before the first block reaches
    // the sink. True when a response was read to its end or the sink stopped it, whatever the
    // status; false (with eroare) for an invalid URL or a transport failure on every host.
    virtual bool Get(const std::string& url, long long deLa, const FunctieDate& laDate, int& codHttp,
                     long long& lungime, DetaliuEroare& eroare) = 0;

    // Only bytes deLa to panaLa - 1 ("Range: bytes=deLa-(panaLa-1)"), otherwise as Get. A server
    // may still answer 200 with the whole resource: the caller judges codHttp. The default asks
    // from deLa and stops a 206 body once the interval has arrived.
    virtual bool GetInterval(const std::string& url, long long deLa, long long panaLa, const FunctieDate& laDate,
                             int& codHttp, long long& lungime, DetaliuEroare& eroare);

    // The bytes of several ranges (IntervaleValide) handed to laDate at their offsets, in as few
    // requests as the host allows. True when every range has arrived or the sink stopped, and
    // when an answer's status is other than 200 or 206 (in codHttp: nothing more is asked);
    // false (with eroare) for a transport failure on every host or answers that do not carry the
    // asked bytes. The default asks GetInterval for one range after another.
    virtual bool GetIntervale(const std::string& url, const std::vector<IntervalOcteti>& intervale,
                              const FunctieDateLa& laDate, int& codHttp, DetaliuEroare& eroare);

    // The three above with the failure as its text (TextDetaliu).
    bool Get(const std::string& url, long long deLa, const FunctieDate& laDate, int& codHttp, long long& lungime,
             std::string& eroare);
    bool GetInterval(const std::string& url, long long deLa, long long panaLa, const FunctieDate& laDate,
                     int& codHttp, long long& lungime, std::string& eroare);
    bool GetIntervale(const std::string& url, const std::vector<IntervalOcteti>& intervale,
                      const FunctieDateLa& laDate, int& codHttp, std::string& eroare);

    // The host and scheme that answered the last request; an empty name when it failed or the
    // client cannot tell. Lets a caller tell the update host over HTTPS from a fallback.
    virtual GazdaRezerva GazdaRaspuns() const { return {}; }
};

// A small text document (status, news): true only for status 200 and a non-empty body.
// Stops after the block that makes the text reach 262144 bytes.
bool DescarcaText(IHttp& http, const std::string& url, std::string& text);

}  // namespace lansator
