#include "transport/HttpCuPauza.h"

#include "transport/FluxReluat.h"

HttpCuPauza::HttpCuPauza(lansator::IHttp* interior, lansator::ControlRulare& control)
    : interior_(interior), control_(control) {}

bool HttpCuPauza::Get(const std::string& url, long long deLa, const lansator::FunctieDate& laDate, int& codHttp,
                      long long& lungime, std::string& eroare) {
    if (!control_.AsteaptaContinuarea()) {
        eroare = lansator::kTextAnulat;
        return false;
    }

    bool pauzatInTransfer = false;
    bool opritDeApelant = false;
    // A block that arrives while paused is not delivered: the next request asks for it again.
    const lansator::FunctieDate livreaza = [&](const char* date, unsigned marime) {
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

    bool reusit = interior_->Get(url, deLa, flux.Prima(codHttp), codHttp, lungime, eroare);
    while (pauzatInTransfer && !opritDeApelant) {
        if (!control_.AsteaptaContinuarea()) {
            eroare = lansator::kTextAnulat;
            return false;
        }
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
