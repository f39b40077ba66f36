#pragma once
// Process-wide launcher values for the application tests.
#include <string>
#include <vector>

#include "aplicatie/ConfigurareRulare.h"
#include "rulare/StareLansator.h"

namespace lansator::teste {

// Initialises the process's start-up values once per test program, and brings the record, the displayed state and the pause back to their start values.
void ReseteazaStareaLansatorului();

// The build's update settings, plus the test key (cheie.hex) that the programs players get never
// trust.
ConfigurareRulare ConfigurareaDeTest();

// The record the tests' runs report into, new at each ReseteazaStareaLansatorului.
StareLansator& StareaDeTest();

// Waits (polling) until no run reporting into stare is in progress; false after two minutes.
bool AsteaptaSfarsitulRularii(const StareLansator& stare = StareaDeTest());

// Paths to one fresh, empty folder named nume, under the folder alta_scriere.sh prepared: its
// own path, then the path through a symbolic link, through a drive letter and with "\\?\".
std::vector<std::string> CaiSpreDosar(const std::string& nume);

// A file made at configure time by semnaturi_test.sh: cheie.hex, privata.hex (the key this
// build trusts), alta-cheie.hex, alta-privata.hex (another key).
std::string FisierSemnaturi(const std::string& nume);

}  // namespace lansator::teste
