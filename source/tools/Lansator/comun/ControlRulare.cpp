#include "comun/ControlRulare.h"

namespace lansator {

void ControlRulare::Pauza(bool ceruta) {
    {
        const std::lock_guard<std::mutex> blocare(lacat_);
        pauza_ = ceruta;
    }
    schimbare_.notify_all();
}

bool ControlRulare::InPauza() const {
    const std::lock_guard<std::mutex> blocare(lacat_);
    return pauza_;
}

void ControlRulare::ComutaPauza() {
    {
        const std::lock_guard<std::mutex> blocare(lacat_);
        if (anulat_) return;
        pauza_ = !pauza_;
    }
    schimbare_.notify_all();
}

void ControlRulare::Anuleaza() {
    {
        const std::lock_guard<std::mutex> blocare(lacat_);
        anulat_ = true;
    }
    schimbare_.notify_all();
}

bool ControlRulare::Anulat() const {
    const std::lock_guard<std::mutex> blocare(lacat_);
    return anulat_;
}

bool ControlRulare::Oprit() const {
    const std::lock_guard<std::mutex> blocare(lacat_);
    return pauza_ || anulat_;
}

bool ControlRulare::AsteaptaContinuarea() {
    std::unique_lock<std::mutex> blocare(lacat_);
    schimbare_.wait(blocare, [this] { return anulat_ || !pauza_; });
    return !anulat_;
}

bool ControlRulare::Asteapta(std::chrono::milliseconds durata) {
    std::unique_lock<std::mutex> blocare(lacat_);
    schimbare_.wait_for(blocare, durata, [this] { return anulat_; });
    return !anulat_;
}

}  // namespace lansator
