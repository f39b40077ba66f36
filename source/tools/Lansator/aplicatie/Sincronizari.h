#pragma once
// The launcher's runs of its game folder and the program's own stop.
#include <chrono>
#include <memory>
#include <string>

#include "aplicatie/Autoactualizare.h"
#include "aplicatie/ConfigurareRulare.h"
#include "comun/ControlRulare.h"
#include "disc/Disc.h"
#include "rulare/Rulari.h"

// The program's own stop: the window closing, PLAY, the console's Ctrl+C. It cancels the run
// in progress and the status poll, and no run starts after it. Global because a console control
// handler reaches the process only through globals.
extern lansator::ControlRulare iesireProgram;

// The program's disk for the runs of dosar: with administrator rights (protectieElevata, set
// before), no write of a run follows a link among the folders under dosar.
lansator::Disc DiscProgram(const std::string& dosar);

// The runs of the game folder the window's buttons and the console start, with the program's
// settings, reporting into the program's record.
class RelaAjutor;

class Sincronizari : public lansator::Rulari {
public:
    // dosar: the game folder (UTF-8); lansatorDeComparat: the launcher a run compares with the
    // manifest's "Lansator.exe" entry.
    // disc: every file of the runs goes through it; it outlives the object.
    Sincronizari(lansator::StareLansator& stare, ConfigurareRulare configurare, const std::string& dosar,
                 const std::string& lansatorDeComparat, lansator::Disc& disc);
    // Stops the relay of a helper, if any, before the local run (Opreste below).
    ~Sincronizari();

    // A run in mod ended on a refused permission: the same run again in an elevated helper
    // (AjutorElevat.h), its reports published into the record as a local run's; argumente are
    // the front end's own, for the helper to read its settings from.
    Elevare PornesteElevat(lansator::ModRulare mod, const std::wstring& argumente);
    // The relay of the helper, then the local run (Rulari::Opreste).
    bool Opreste(std::chrono::milliseconds limita);

private:
    lansator::StareLansator& stare_;
    std::unique_ptr<RelaAjutor> ajutor_;
};

// The request of a run of dosar with the given settings.
lansator::CerereRulare CerereCuConfigurarea(lansator::ModRulare mod, const ConfigurareRulare& configurare,
                                            const std::string& dosar, const std::string& lansatorDeComparat,
                                            lansator::Disc& disc);
