/*
 * Wraps another HTTP client so that a transfer can be paused and picked up again without the
 * caller's sink noticing. Single-stream calls go through Cere, which refuses the block that
 * arrives during a pause, waits on control_, then sends a new request from the offset FluxReluat
 * gives. GetIntervale does the same with a StareIntervale, which knows which ranges are still
 * owed. In both, a flag set inside the sink tells a pause apart from a stop the caller wanted.
 */
#include "transport/HttpCuPauza.h"

#include "transport/FluxReluat.h"

HttpCuPauza::HttpCuPauza(lansator::IHttp* interior, lansator::ControlRulare& control)
    : interior_(interior), control_(control) {}

bool HttpCuPauza::Get(const std::string& url, long long deLa, const lansator::FunctieDate& laDate, int& codHttp,
                      long long& lungime, lansator::DetaliuEroare& eroare) {
    return Cere(url, deLa, -1, laDate, codHttp, lungime, eroare);
}

bool HttpCuPauza::GetInterval(const std::string& url, long long deLa, long long panaLa,
                              const lansator::FunctieDate& laDate, int& codHttp, long long& lungime,
                              lansator::DetaliuEroare& eroare) {
    return Cere(url, deLa, panaLa, laDate, codHttp, lungime, eroare);
}

bool HttpCuPauza::Cere(const std::string& url, long long deLa, long long panaLa, const lansator::FunctieDate& laDate,
                       int& codHttp, long long& lungime, lansator::DetaliuEroare& eroare) {
    // Waiting before the first request means a run that is already paused opens no connection
    // until it continues; a false result is reported as Anulat.
    if (!control_.AsteaptaContinuarea()) {
        eroare = lansator::Detaliu(lansator::CodDetaliu::Anulat);
        return false;
    }

    bool pauzatInTransfer = false;
    bool opritDeApelant = false;
    // A block that arrives while paused is not delivered: the next request asks for it again.
    const lansator::FunctieDate livreaza = [&](const char* date, unsigned marime) {
        // A pause is noticed only when a block arrives, and it is tested before laDate so that a
        // refused block never reaches the caller.
        if (control_.Oprit()) {
            pauzatInTransfer = true;
            return false;
        }
        if (!laDate(date, marime)) {
            opritDeApelant = true;
            return false;
        }
        return true;
    };
    lansator::FluxReluat flux(deLa, livreaza);

    // After a 200 the caller's stream is the whole resource: a resumed request goes to its end.
    bool intreg = panaLa < 0;
    const auto cerere = [&](long long de, const lansator::FunctieDate& sink, int& cod, long long& lung) {
        return intreg ? interior_->Get(url, de, sink, cod, lung, eroare)
                      : interior_->GetInterval(url, de, panaLa, sink, cod, lung, eroare);
    };
    bool reusit = cerere(deLa, flux.Prima(codHttp), codHttp, lungime);
    // If bytes 100 to 199 were asked for and the answer was 200, the body is the whole resource,
    // so a resumed request must not stop at 200.
    intreg = intreg || codHttp == 200;
    // The inner client may report success after either kind of stop, so the flags decide: only a
    // pause leads to another request.
    while (pauzatInTransfer && !opritDeApelant) {
        if (!control_.AsteaptaContinuarea()) {
            eroare = lansator::Detaliu(lansator::CodDetaliu::Anulat);
            return false;
        }
        pauzatInTransfer = false;
        // Separate variables keep the caller's codHttp and lungime as the first response set them.
        int cod = 0;
        long long lungimeReluare = -1;
        reusit = cerere(flux.Inceput(), flux.Urmatoare(cod), cod, lungimeReluare);
        // When the transfer was paused again the status is not judged here; the next round sends a
        // fresh request.
        if (reusit && !pauzatInTransfer && !lansator::FluxReluat::StatusContinuabil(cod)) {
            eroare = lansator::Detaliu(lansator::CodDetaliu::HttpLaReluare, {std::to_string(cod)});
            return false;
        }
    }
    return reusit;
}

bool HttpCuPauza::GetIntervale(const std::string& url, const std::vector<lansator::IntervalOcteti>& intervale,
                               const lansator::FunctieDateLa& laDate, int& codHttp, lansator::DetaliuEroare& eroare) {
    bool pauzatInTransfer = false;
    lansator::StareIntervale stare(intervale, laDate);
    // A block that arrives while paused is not delivered: stare keeps it among what is left.
    const lansator::FunctieDateLa numara = [&](long long pozitie, const char* date, unsigned marime) {
        if (control_.Oprit()) {
            pauzatInTransfer = true;
            return false;
        }
        std::string nepotrivire;
        return stare.Livreaza(pozitie, date, marime, nepotrivire);
    };
    do {
        if (!control_.AsteaptaContinuarea()) {
            eroare = lansator::Detaliu(lansator::CodDetaliu::Anulat);
            return false;
        }
        pauzatInTransfer = false;
        // A false result during a pause is ignored, since the rest is asked for again. With ranges
        // 0-100 and 200-300 paused after 40 bytes, Ramase() gives 40-100 and 200-300.
        if (!interior_->GetIntervale(url, stare.Ramase(), numara, codHttp, eroare) && !pauzatInTransfer) return false;
    } while (pauzatInTransfer && !stare.OpritDeApelant());
    return true;
}
