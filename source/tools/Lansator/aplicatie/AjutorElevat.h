#pragma once
// The elevated helper: the same program started through UAC by the player's own launcher (or
// console) when a run needs administrator rights. It holds the folder's lock through a
// duplicate of its parent's handle, does the run's file work only, reports to the parent over
// the pipe the parent made, and ends when its parent ends. It starts no program (no PLAY, no
// Settings, no new launcher) and writes nothing outside the game folder: its log goes there,
// and it has no settings to save.
#include <string>

#include "aplicatie/ConfigurareRulare.h"
#include "aplicatie/ParametriAjutor.h"

// This process is an elevated helper: nothing may start a program from it.
bool EsteAjutorElevat();

// The helper's whole life, after InitializeazaProces and the front end's own settings; its exit
// code (0 once its result reached the parent). configurare: the program's settings. lansatorRulare: the launcher the run compares
// with the manifest's, as the front end's own runs do (UTF-8).
int RuleazaAjutorul(const ParametriAjutor& parametri, const char* program, const ConfigurareRulare& configurare,
                    const std::string& lansatorRulare);
