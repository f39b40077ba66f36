#pragma once
// The entries a store fetch covered (PregatireDepozit.h), served from its cache to the usual
// download as if the host sent them: a GET of such an entry's URL gets its bytes from the checked
// chunks, from any offset (a resumed side file). An entry served whole to its end, or whose
// cache cannot be read, goes to the network on its next request: a file that failed its digest
// is downloaded on its own. One served from an offset (a side file a crash may have left torn)
// stays in the cache for the restart from zero. Everything else goes to the inner client.
#include <memory>
#include <string>

#include "depozit/PregatireDepozit.h"
#include "disc/Disc.h"
#include "transport/IHttp.h"

namespace lansator {

class HttpDepozit : public IHttp {
public:
    // pregatit is shared by the clients of one run and must outlive them, as disc.
    HttpDepozit(Disc& disc, std::unique_ptr<IHttp> interior, DepozitPregatit& pregatit);

    bool Get(const std::string& url, long long deLa, const FunctieDate& laDate, int& codHttp, long long& lungime,
             DetaliuEroare& eroare) override;
    // A covered entry's range comes from the cache too (the block assembly of an entry with a map).
    bool GetInterval(const std::string& url, long long deLa, long long panaLa, const FunctieDate& laDate,
                     int& codHttp, long long& lungime, DetaliuEroare& eroare) override;
    bool GetIntervale(const std::string& url, const std::vector<IntervalOcteti>& intervale, const FunctieDateLa& laDate,
                      int& codHttp, DetaliuEroare& eroare) override;
    GazdaRezerva GazdaRaspuns() const override { return interior_->GazdaRaspuns(); }

    using IHttp::Get;
    using IHttp::GetInterval;
    using IHttp::GetIntervale;

private:
    // False with eroare when the cache cannot be read.
    // Bytes deLa to panaLa - 1 (panaLa < 0: to the end).
    bool DinCache(const std::vector<LocBucata>& bucati, long long deLa, long long panaLa, const FunctieDate& laDate,
                  bool& oprit, DetaliuEroare& eroare);
    // panaLa < 0 for Get.
    bool Cere(const std::string& url, long long deLa, long long panaLa, const FunctieDate& laDate, int& codHttp,
              long long& lungime, DetaliuEroare& eroare);

    Disc& disc_;
    std::unique_ptr<IHttp> interior_;
    DepozitPregatit& pregatit_;
};

}  // namespace lansator
