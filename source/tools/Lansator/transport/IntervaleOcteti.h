#pragma once
// Several closed byte ranges of one resource, fetched in as few requests as the host allows:
// what has arrived so far, what is still to ask for, and the Range header that asks for it.
#include <functional>
#include <string>
#include <vector>

namespace lansator {

// Bytes deLa to panaLa - 1 of the resource.
struct IntervalOcteti {
    long long deLa = 0;
    long long panaLa = 0;
};

// Called with bytes of the asked ranges at their offset in the resource, in ascending order,
// each byte once; false stops the transfer.
using FunctieDateLa = std::function<bool(long long pozitie, const char* date, unsigned lungime)>;

// True when the ranges are non-empty, ascending and do not overlap.
bool IntervaleValide(const std::vector<IntervalOcteti>& intervale);

// The header value "bytes=a-b,c-d" for the first ranges whose text fits in maximCaractere
// (at least one range); cate gets how many it names.
std::string ValoareRange(const std::vector<IntervalOcteti>& intervale, std::size_t maximCaractere,
                         std::size_t& cate);

// The caller's ranges and how far they have arrived, with the sink that hands bytes on. The
// ranges must be valid (IntervaleValide); laDate must outlive the object.
class StareIntervale {
public:
    StareIntervale(std::vector<IntervalOcteti> intervale, const FunctieDateLa& laDate);
    StareIntervale(const StareIntervale&) = delete;
    StareIntervale& operator=(const StareIntervale&) = delete;

    bool Complet() const { return curent_ >= intervale_.size(); }
    // The first byte not yet received; -1 when complete.
    long long Urmatorul() const;
    // What is left: the current range from its next byte, then the untouched ones.
    std::vector<IntervalOcteti> Ramase() const;
    long long OctetiLivrati() const { return livrati_; }
    // Whether the sink stopped the transfer.
    bool OpritDeApelant() const { return oprit_; }

    // Bytes of a ranged answer: they must begin at Urmatorul() and stay inside the asked ranges
    // (crossing from one range into the next only where they touch). False when the sink
    // stopped, or with eroare set when the bytes are not the ones asked.
    bool Livreaza(long long pozitie, const char* date, unsigned lungime, std::string& eroare);
    // Bytes of a whole-resource answer at their offset: only what falls in the ranges is handed
    // on. False when the sink stopped or every range is complete.
    bool Extrage(long long pozitie, const char* date, unsigned lungime);

private:
    bool Trimite(const char* date, unsigned lungime);

    const std::vector<IntervalOcteti> intervale_;
    const FunctieDateLa& laDate_;
    std::size_t curent_ = 0;
    long long inCurent_ = 0;  // bytes of the current range received
    long long livrati_ = 0;
    bool oprit_ = false;
};

}  // namespace lansator
