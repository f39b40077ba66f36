#include "transport/HttpCuPauza.h"

#include "aplicatie/SemnalPauza.h"
#include "transport/FluxReluat.h"

namespace {

void AsteaptaContinuarea() { WaitForSingleObject(evenimentContinuare, INFINITE); }

}  // namespace

HttpCuPauza::HttpCuPauza(lansator::IHttp* interior) : interior_(interior) {}

bool HttpCuPauza::Get(const std::string& url, long long deLa, const lansator::FunctieDate& laDate, int& codHttp,
                      long long& lungime, std::string& eroare) {
    if (PauzaCeruta()) AsteaptaContinuarea();

    bool pauzatInTransfer = false;
    bool opritDeApelant = false;
    // A block that arrives while paused is not delivered: the next request asks for it again.
    const lansator::FunctieDate livreaza = [&](const char* date, unsigned marime) {
        if (PauzaCeruta()) {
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

    bool reusit = interior_->Get(url, deLa, flux.Prima(codHttp), codHttp, lungime, eroare);
    while (pauzatInTransfer && !opritDeApelant) {
        AsteaptaContinuarea();
        pauzatInTransfer = false;
        int cod = 0;
        long long lungimeReluare = -1;
        reusit = interior_->Get(url, flux.Inceput(), flux.Urmatoare(cod), cod, lungimeReluare, eroare);
        if (reusit && !pauzatInTransfer && !lansator::FluxReluat::StatusContinuabil(cod)) {
            eroare = "HTTP " + std::to_string(cod) + " la reluarea dupa pauza";
            return false;
        }
    }
    return reusit;
}
