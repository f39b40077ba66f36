/*
 * Keeps a pause flag and a cancel flag under lacat_, and wakes the threads waiting on schimbare_
 * when either changes. Cancelling sets its flag first, then runs the registered actions on the
 * calling thread under a second lock, lacatActiuni_. LaAnulare hands back a registration that
 * remembers its action's place in the list, and dropping it removes the action under that same
 * lock. The control must therefore outlive its registrations.
 */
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
        // Only the call that sets the flag goes on to the actions, so a repeated cancel can't run
        // them twice.
        if (anulat_) return;
        anulat_ = true;
    }
    schimbare_.notify_all();
    // lacat_ is released by now: LaAnulare takes lacatActiuni_ and then lacat_ (through Anulat),
    // so nesting them the other way round here could deadlock. An action must not register or drop
    // a registration on this control, as the lock isn't recursive.
    const std::lock_guard<std::mutex> blocare(lacatActiuni_);
    for (const auto& actiune : actiuni_) actiune();
}

InregistrareAnulare ControlRulare::LaAnulare(std::function<void()> actiune) {
    InregistrareAnulare inregistrare;
    const std::lock_guard<std::mutex> blocare(lacatActiuni_);
    // Checked under lacatActiuni_: a cancel that runs now runs the actions after this one is in.
    if (Anulat()) {
        actiune();
        return inregistrare;
    }
    inregistrare.control_ = this;
    inregistrare.pozitie_ = actiuni_.insert(actiuni_.end(), std::move(actiune));
    return inregistrare;
}

void InregistrareAnulare::Renunta() {
    if (control_ == nullptr) return;
    const std::lock_guard<std::mutex> blocare(control_->lacatActiuni_);
    // Erasing one list element leaves the iterators held by other registrations valid.
    control_->actiuni_.erase(pozitie_);
    control_ = nullptr;
}

InregistrareAnulare::~InregistrareAnulare() { Renunta(); }

InregistrareAnulare::InregistrareAnulare(InregistrareAnulare&& alta) noexcept
    : control_(alta.control_), pozitie_(alta.pozitie_) {
    // Without this both objects would erase the same element.
    alta.control_ = nullptr;
}

InregistrareAnulare& InregistrareAnulare::operator=(InregistrareAnulare&& alta) noexcept {
    if (this != &alta) {
        Renunta();
        control_ = alta.control_;
        pozitie_ = alta.pozitie_;
        alta.control_ = nullptr;
    }
    return *this;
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
    // A pause isn't looked at here, so it neither ends nor lengthens the wait.
    schimbare_.wait_for(blocare, durata, [this] { return anulat_; });
    return !anulat_;
}

}  // namespace lansator
