#pragma once
// The runs of one game folder: at most one at a time, each a LucratorRulare (its own thread and
// stop token) reporting into the program's StareLansator.
#include <chrono>
#include <functional>
#include <memory>

#include "comun/ControlRulare.h"
#include "comun/Jurnal.h"
#include "rulare/LucratorRulare.h"
#include "rulare/StareLansator.h"

namespace lansator {

// The request of a run in the given mode, with the settings of now.
using FunctieCerere = std::function<CerereRulare(ModRulare mod)>;

class Rulari {
public:
    // stare, jurnal and iesire (the program's own stop, may be null) outlive the object.
    Rulari(StareLansator& stare, IJurnal& jurnal, FunctieCerere cerere, ControlRulare* iesire = nullptr);
    // Cancels and joins the run in progress, if any.
    ~Rulari();
    Rulari(const Rulari&) = delete;
    Rulari& operator=(const Rulari&) = delete;

    // Starts a run unless one is in progress or the program is ending; a new run always starts
    // unpaused. Called from one thread only.
    void Porneste(ModRulare mod);
    // Pause to resume and back, for the run in progress.
    void ComutaPauza();
    bool InPauza() const;
    // Cancels the run in progress and waits up to limita for its thread: the files finished and
    // the side files in flight are kept and the state is saved. False when it did not end in
    // time; its thread then still runs, and the program must end without destroying this.
    bool Opreste(std::chrono::milliseconds limita);

private:
    StareLansator& stare_;
    IJurnal& jurnal_;
    FunctieCerere cerere_;
    ControlRulare* iesire_;
    std::unique_ptr<LucratorRulare> lucrator_;
};

}  // namespace lansator
