/*
 * Runs one function on its own thread and records its end in a flag under lacat_, signalled
 * through sfarsit_, so that Opreste can wait with a limit before it joins. Cancelling is a
 * request: the thread ends once lucru notices it on control_.
 */
#include "rulare/FirLucrator.h"

#include <system_error>
#include <utility>

namespace lansator {

FirLucrator::FirLucrator(ControlRulare* parinte) {
    if (parinte != nullptr) legaturaParinte_ = parinte->LaAnulare([this] { control_.Anuleaza(); });
}

FirLucrator::~FirLucrator() {
    // The parent's action reaches into this object: it goes first.
    legaturaParinte_ = InregistrareAnulare();
    control_.Anuleaza();
    // This join has no time limit, unlike Opreste.
    if (fir_.joinable()) fir_.join();
}

bool FirLucrator::Porneste(std::function<void()> lucru, std::string& eroare) {
    try {
        fir_ = std::thread([this, lucru = std::move(lucru)] {
            lucru();
            Incheie();
        });
        return true;
    } catch (const std::system_error& exceptie) {
        eroare = exceptie.what();
        // Marked as over here too, or Opreste would wait its whole limit for a thread that does
        // not exist.
        Incheie();
        return false;
    }
}

void FirLucrator::Incheie() {
    {
        const std::lock_guard<std::mutex> blocare(lacat_);
        incheiat_ = true;
    }
    sfarsit_.notify_all();
}

bool FirLucrator::Incheiat() const {
    const std::lock_guard<std::mutex> blocare(lacat_);
    return incheiat_;
}

bool FirLucrator::Opreste(std::chrono::milliseconds limita) {
    control_.Anuleaza();
    {
        std::unique_lock<std::mutex> blocare(lacat_);
        if (!sfarsit_.wait_for(blocare, limita, [this] { return incheiat_; })) return false;
    }
    // The flag is set as the thread's last work, so this join is short.
    if (fir_.joinable()) fir_.join();
    return true;
}

}  // namespace lansator
