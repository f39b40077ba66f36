#include "rulare/Rulari.h"

#include <utility>

#include "rulare/LinieSfarsit.h"

namespace lansator {

Rulari::Rulari(StareLansator& stare, IJurnal& jurnal, FunctieCerere cerere, ControlRulare* iesire)
    : stare_(stare), jurnal_(jurnal), cerere_(std::move(cerere)), iesire_(iesire) {}

Rulari::~Rulari() = default;

void Rulari::Porneste(ModRulare mod) {
    if (stare_.Instantaneu().ocupat || (iesire_ != nullptr && iesire_->Anulat())) return;
    // The last run has ended: its thread is at most returning, and it goes before the record
    // shows the next run.
    lucrator_.reset();
    if (!stare_.Incepe(mod == ModRulare::Reparare ? Etapa::Reparare : Etapa::Pregatire)) return;
    const auto inceput = std::chrono::steady_clock::now();
    lucrator_ = std::make_unique<LucratorRulare>(
        cerere_(mod), stare_, jurnal_,
        [this, inceput](const RezultatRulare& rezultat) {
            // The end line is what this run's own end left, whatever starts after it.
            const SfarsitRulare sfarsit = stare_.Incheie(rezultat);
            const auto durata = std::chrono::steady_clock::now() - inceput;
            jurnal_.Scrie(LinieSfarsit(sfarsit, rezultat.totaluri,
                                       std::chrono::duration_cast<std::chrono::nanoseconds>(durata).count()));
        },
        iesire_);
}

void Rulari::ComutaPauza() {
    if (!lucrator_) return;
    ControlRulare& control = lucrator_->Control();
    control.ComutaPauza();
    stare_.ArataPauza(control.InPauza());
}

bool Rulari::InPauza() const { return lucrator_ && lucrator_->Control().InPauza(); }

bool Rulari::Opreste(std::chrono::milliseconds limita) {
    if (!lucrator_) return true;
    if (!lucrator_->Opreste(limita)) return false;
    lucrator_.reset();
    return true;
}

}  // namespace lansator
