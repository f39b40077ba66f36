#pragma once
// The launcher's runs of one game folder: at most one at a time, each a LucratorRulare (its own
// thread and stop token) publishing into the shared state.
#include <chrono>
#include <memory>
#include <string>

#include "aplicatie/Autoactualizare.h"
#include "comun/ControlRulare.h"
#include "rulare/LucratorRulare.h"

// The program's own stop: the window closing, PLAY, the console's Ctrl+C. It cancels the run
// in progress and the status poll, and no run starts after it. Global because a console control
// handler reaches the process only through globals.
extern lansator::ControlRulare iesireProgram;

class RelaAjutor;

class Sincronizari {
public:
    // dosar: the game folder (UTF-8); caleLansator: the launcher a run compares with the
    // manifest's "Lansator.exe" entry.
    Sincronizari(std::string dosar, std::string caleLansator);
    // Cancels and joins the run in progress, if any.
    ~Sincronizari();
    Sincronizari(const Sincronizari&) = delete;
    Sincronizari& operator=(const Sincronizari&) = delete;

    // Starts a run with the settings of now unless one is in progress or the program is ending.
    // A new run always starts unpaused.
    void Porneste(lansator::ModRulare mod);
    // The last run ended on a refused permission: the same run again in an elevated helper
    // (AjutorElevat.h), its reports published as a local run's; argumente are the front end's
    // own, for the helper to read its settings from.
    Elevare PornesteElevat(const std::wstring& argumente);
    // Pause to resume and back, for the run in progress.
    void ComutaPauza();
    bool InPauza() const;
    // Cancels the run in progress and waits up to limita for its thread: the files finished and
    // the side files in flight are kept and the state is saved. False when it did not end in
    // time; its thread then still runs, and the program must end without destroying this.
    bool Opreste(std::chrono::milliseconds limita);

private:
    // The shared state as a new run starts it; false when a run is in progress or the program
    // is ending.
    bool IncepeRularea(lansator::ModRulare mod);

    std::string dosar_;
    std::string caleLansator_;
    lansator::ModRulare mod_ = lansator::ModRulare::Actualizare;
    std::unique_ptr<lansator::LucratorRulare> lucrator_;
    std::unique_ptr<RelaAjutor> ajutor_;
};

// The request of a run of dosar with configurareRulare as it is now.
lansator::CerereRulare CerereCuConfigurareaCurenta(lansator::ModRulare mod, const std::string& dosar,
                                                   const std::string& caleLansator);
