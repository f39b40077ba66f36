#pragma once
// The launcher's runs of its game folder and the program's own stop.
#include <string>

#include "aplicatie/ConfigurareRulare.h"
#include "comun/ControlRulare.h"
#include "rulare/Rulari.h"

// The program's own stop: the window closing, PLAY, the console's Ctrl+C. It cancels the run
// in progress and the status poll, and no run starts after it. Global because a console control
// handler reaches the process only through globals.
extern lansator::ControlRulare iesireProgram;

// The runs of the game folder the window's buttons and the console start, with the program's
// settings, reporting into the program's record.
class Sincronizari : public lansator::Rulari {
public:
    // dosar: the game folder (UTF-8); lansatorDeComparat: the launcher a run compares with the
    // manifest's "Lansator.exe" entry.
    Sincronizari(lansator::StareLansator& stare, ConfigurareRulare configurare, const std::string& dosar,
                 const std::string& lansatorDeComparat);
};

// The request of a run of dosar with the given settings.
lansator::CerereRulare CerereCuConfigurarea(lansator::ModRulare mod, const ConfigurareRulare& configurare,
                                            const std::string& dosar, const std::string& lansatorDeComparat);
