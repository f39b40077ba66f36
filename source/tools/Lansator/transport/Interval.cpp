/*
 * Builds an interval on top of Get for clients without their own: the wrapping sink cuts a 206
 * body at panaLa and passes other bodies whole.
 */
#include "transport/IHttp.h"

namespace lansator {

bool IHttp::GetInterval(const std::string& url, long long deLa, long long panaLa, const FunctieDate& laDate,
                        int& codHttp, long long& lungime, std::string& eroare) {
    long long ramasi = panaLa - deLa;
    const FunctieDate taie = [&](const char* date, unsigned marime) {
        if (codHttp != 206) return !laDate || laDate(date, marime);
        // For 100 to 150, ramasi is 50: a block of 65536 passes on 50 bytes and stops.
        const unsigned parte = static_cast<long long>(marime) < ramasi ? marime : static_cast<unsigned>(ramasi);
        ramasi -= parte;
        if (parte > 0 && laDate && !laDate(date, parte)) return false;
        return ramasi > 0;
    };
    return Get(url, deLa, taie, codHttp, lungime, eroare);
}

}  // namespace lansator
