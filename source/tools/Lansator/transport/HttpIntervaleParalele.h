#pragma once
// A large body fetched over several connections at once: the rest of the resource from the asked
// offset is cut into pieces, fetched as ranges by a few clients, and handed to the caller's sink
// in order, from the calling thread. Only a small window of pieces waits in memory, so the sink
// sees the stream one connection would give (what it writes stays a contiguous prefix, which a
// later run can resume from) while its own work (writing, hashing) runs beside the receiving.
#include <functional>
#include <memory>
#include <string>

#include "transport/IHttp.h"

namespace lansator {

// One more client to the same hosts, under the same limits as the first; null when none can be made.
using FabricaHttp = std::function<std::unique_ptr<IHttp>()>;

struct OptiuniIntervale {
    long long prag = 64LL << 20;     // bodies shorter than this go over one connection
    long long bucata = 4LL << 20;    // bytes of one range
    unsigned conexiuni = 4;          // ranges fetched at once
};

class HttpIntervaleParalele : public IHttp {
public:
    // Get of url from any offset with at least optiuni.prag of its marime bytes left is fetched
    // in ranges; everything else goes to interior as it is. interior is not owned.
    HttpIntervaleParalele(IHttp& interior, std::string url, long long marime, FabricaHttp fabrica,
                          OptiuniIntervale optiuni = {});

    // As IHttp::Get. A host that answers the first range with the whole resource gets the request
    // again over one connection; a later range not honoured, or answered with an error status once
    // bytes have been handed over, is a transport failure ("interval incomplet …", "HTTP N pentru
    // URL"), so that the caller resumes from what it holds.
    bool Get(const std::string& url, long long deLa, const FunctieDate& laDate, int& codHttp, long long& lungime,
             DetaliuEroare& eroare) override;
    bool GetInterval(const std::string& url, long long deLa, long long panaLa, const FunctieDate& laDate,
                     int& codHttp, long long& lungime, DetaliuEroare& eroare) override {
        return interior_.GetInterval(url, deLa, panaLa, laDate, codHttp, lungime, eroare);
    }
    bool GetIntervale(const std::string& url, const std::vector<IntervalOcteti>& intervale, const FunctieDateLa& laDate,
                      int& codHttp, DetaliuEroare& eroare) override {
        return interior_.GetIntervale(url, intervale, laDate, codHttp, eroare);
    }
    GazdaRezerva GazdaRaspuns() const override { return interior_.GazdaRaspuns(); }

    using IHttp::Get;
    using IHttp::GetInterval;
    using IHttp::GetIntervale;

private:
    IHttp& interior_;
    const std::string url_;
    const long long marime_;
    FabricaHttp fabrica_;
    const OptiuniIntervale optiuni_;
};

}  // namespace lansator
