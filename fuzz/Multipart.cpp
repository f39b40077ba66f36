// Hostile answers to a request for several ranges. Input: a byte with the number of ranges
// (1 to 8) and the status (bit 7: 200 instead of 206), for each range two bytes of start gap
// and one of length, a byte that sets the piece size, then the body, read as
// multipart/byteranges with the boundary "B" (or as a plain 206 of "bytes 0-99/*").
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "transport/DecodorIntervale.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* date, std::size_t lungime) {
    if (lungime < 1) return 0;
    const std::size_t cate = (date[0] & 7u) + 1;
    const int cod = (date[0] & 0x80) != 0 ? 200 : 206;
    const bool simplu = (date[0] & 0x40) != 0;
    if (lungime < 2 + 3 * cate) return 0;
    std::vector<lansator::IntervalOcteti> intervale;
    long long pozitie = 0;
    for (std::size_t i = 0; i < cate; ++i) {
        pozitie += date[1 + 3 * i] | (date[2 + 3 * i] << 8);
        const long long panaLa = pozitie + date[3 + 3 * i] + 1;
        intervale.push_back({pozitie, panaLa});
        pozitie = panaLa;
    }
    const std::size_t bucata = date[1 + 3 * cate] + 1u;
    std::size_t i = 2 + 3 * cate;

    long long urmatorul = 0;
    const lansator::FunctieDateLa laDate = [&](long long de, const char*, unsigned n) {
        // In order, once, inside an asked range.
        bool inauntru = false;
        for (const lansator::IntervalOcteti& interval : intervale)
            inauntru = inauntru || (de >= interval.deLa && de + n <= interval.panaLa);
        if (de < urmatorul || !inauntru || n == 0) std::abort();
        urmatorul = de + n;
        return true;
    };
    lansator::StareIntervale stare(intervale, laDate);
    lansator::DecodorIntervale decodor(stare);
    bool bun = decodor.Incepe(cod, simplu ? "application/octet-stream" : "multipart/byteranges; boundary=B",
                              "bytes " + std::to_string(intervale[0].deLa) + "-99/*");
    for (; bun && i < lungime; i += bucata) {
        const std::size_t n = lungime - i < bucata ? lungime - i : bucata;
        bun = decodor.Date(reinterpret_cast<const char*>(date + i), static_cast<unsigned>(n));
    }
    if (bun) decodor.Sfarsit();
    return 0;
}
