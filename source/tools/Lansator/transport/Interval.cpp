/*
 * Supplies the fallback behaviour of IHttp for clients that implement only the plain Get.
 * GetInterval trims an open-ended request to its interval, and GetIntervale builds on it, asking
 * for one range at a time while StareIntervale tracks progress and DecodorIntervale checks each
 * answer. The overloads with a string error call their structured counterparts and convert the
 * detail to text.
 */
#include "transport/DecodorIntervale.h"
#include "transport/IHttp.h"

namespace lansator {

bool IHttp::GetInterval(const std::string& url, long long deLa, long long panaLa, const FunctieDate& laDate,
                        int& codHttp, long long& lungime, DetaliuEroare& eroare) {
    long long ramasi = panaLa - deLa;
    // For 100 to 150, ramasi starts at 50; a 206 block of 64 bytes is cut to 50 and the false
    // result then ends the transfer. Any other status passes through uncut for the caller to
    // judge. An empty laDate accepts everything.
    const FunctieDate taie = [&](const char* date, unsigned marime) {
        if (codHttp != 206) return !laDate || laDate(date, marime);
        const unsigned parte = static_cast<long long>(marime) < ramasi ? marime : static_cast<unsigned>(ramasi);
        ramasi -= parte;
        if (parte > 0 && laDate && !laDate(date, parte)) return false;
        return ramasi > 0;
    };
    return Get(url, deLa, taie, codHttp, lungime, eroare);
}

bool IHttp::GetIntervale(const std::string& url, const std::vector<IntervalOcteti>& intervale,
                         const FunctieDateLa& laDate, int& codHttp, DetaliuEroare& eroare) {
    StareIntervale stare(intervale, laDate);
    while (!stare.Complet()) {
        // Read anew each round, so a range that arrived in part is asked for from its next byte.
        // It is copied because Ramase() returns a temporary.
        const IntervalOcteti interval = stare.Ramase().front();
        DecodorIntervale decodor(stare);
        bool inceput = false;
        const FunctieDate laBloc = [&](const char* date, unsigned marime) {
            if (!inceput) {
                inceput = true;
                // GetInterval's 206 begins where it was asked.
                if (!decodor.Incepe(codHttp, std::string(),
                                    "bytes " + std::to_string(interval.deLa) + "-" +
                                        std::to_string(interval.panaLa - 1) + "/*"))
                    return false;
            }
            return decodor.Date(date, marime);
        };
        long long lungime = -1;
        const long long inainte = stare.OctetiLivrati();
        if (!GetInterval(url, interval.deLa, interval.panaLa, laBloc, codHttp, lungime, eroare)) return false;
        // A stop by the caller and an unexpected status both count as success here; the caller
        // reads codHttp to tell them apart.
        if (stare.OpritDeApelant() || (codHttp != 200 && codHttp != 206)) return true;
        if (!decodor.Eroare().empty() || (inceput && codHttp == 206 && !decodor.Sfarsit())) {
            eroare = DetaliuText(decodor.Eroare());
            return false;
        }
        // Without this check, an answer that brings none of the asked bytes would be requested
        // again forever.
        if (stare.OctetiLivrati() == inainte) {
            eroare = DetaliuText("intervalul " + std::to_string(interval.deLa) + "-" +
                                 std::to_string(interval.panaLa - 1) + " nu a sosit");
            return false;
        }
    }
    return true;
}

bool IHttp::Get(const std::string& url, long long deLa, const FunctieDate& laDate, int& codHttp, long long& lungime,
                std::string& eroare) {
    // The type of detaliu selects the virtual overload, so this does not call itself. eroare keeps
    // its old text when no detail was set.
    DetaliuEroare detaliu;
    const bool reusit = Get(url, deLa, laDate, codHttp, lungime, detaliu);
    if (!detaliu.Gol()) eroare = TextDetaliu(detaliu);
    return reusit;
}

bool IHttp::GetInterval(const std::string& url, long long deLa, long long panaLa, const FunctieDate& laDate,
                        int& codHttp, long long& lungime, std::string& eroare) {
    DetaliuEroare detaliu;
    const bool reusit = GetInterval(url, deLa, panaLa, laDate, codHttp, lungime, detaliu);
    if (!detaliu.Gol()) eroare = TextDetaliu(detaliu);
    return reusit;
}

bool IHttp::GetIntervale(const std::string& url, const std::vector<IntervalOcteti>& intervale,
                         const FunctieDateLa& laDate, int& codHttp, std::string& eroare) {
    DetaliuEroare detaliu;
    const bool reusit = GetIntervale(url, intervale, laDate, codHttp, detaliu);
    if (!detaliu.Gol()) eroare = TextDetaliu(detaliu);
    return reusit;
}

}  // namespace lansator
