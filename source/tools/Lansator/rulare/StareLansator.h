#pragma once
// The record the run and the status poll report into and the front ends read: guarded inside,
// with a callback after every change. Each program's main owns one.
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "rulare/InstantaneuStare.h"
#include "rulare/RaportRulare.h"
#include "rulare/Rulare.h"

namespace lansator {

// How a run ended, taken in the same hold of the lock that ends it: what its end line says.
struct SfarsitRulare {
    Etapa etapa = Etapa::Eroare;
    std::int32_t tipEroare = FaraEroare;
    std::string textEroare;
    std::vector<Etapa> istoric;  // the stages it went through, in order
};

class StareLansator : public IRaportRulare {
public:
    // Called after every change, on the thread that made it, with no lock held; must not block.
    using FunctieSchimbare = std::function<void()>;

    StareLansator() = default;
    StareLansator(const StareLansator&) = delete;
    StareLansator& operator=(const StareLansator&) = delete;

    void LaSchimbare(FunctieSchimbare laSchimbare);
    InstantaneuStare Instantaneu() const;
    // The same value into tinta, whose strings and lists keep their storage: a reader that copies
    // at every change allocates nothing once its copy has grown.
    void CopiazaIn(InstantaneuStare& tinta) const;

    // A run begins in etapa (Pregatire, or Reparare for a repair): false, and nothing changed,
    // while another is in progress.
    bool Incepe(Etapa etapa);
    // The entry points of a run's reports, local or relayed from another process.
    void LaEtapa(Etapa etapa) override;
    void LaProgres(Etapa etapa, const Progres& progres) override;
    // The run's result, as its last act: the run is no longer in progress.
    SfarsitRulare Incheie(const RezultatRulare& rezultat);
    // The pause of the run in progress; ignored when none is.
    void ArataPauza(bool inPauza);
    // The game was already running at start-up: no run, PLAY only.
    void ArataJoculPornit();
    // An error shown in place of the last run's, after it ended.
    void ArataEroarea(const DetaliuEroare& detaliu);
    // The elevation the last run asked for, cleared as it is read.
    bool PreiaCerereaDeElevare();
    // The stages the current (or last) run went through, in order.
    std::vector<Etapa> IstoricEtape() const;
    // The last run's result; none before a run has ended.
    std::optional<RezultatRulare> UltimulRezultat() const;

    // The status poll's documents.
    void PublicaStarea(bool online, std::int32_t jucatori, std::vector<CanalServer> canale);
    void PublicaNoutatile(std::vector<Stire> noutati);

private:
    // Lock held.
    void ScrieEtapa(Etapa etapa);
    void Anunta();

    mutable std::mutex lacat_;
    InstantaneuStare stare_;
    std::vector<Etapa> istoric_;
    bool cerereElevare_ = false;
    std::optional<RezultatRulare> rezultat_;
    FunctieSchimbare laSchimbare_;
};

}  // namespace lansator
