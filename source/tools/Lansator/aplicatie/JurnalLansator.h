#pragma once
// The launcher process's log, lansator.log: opened once at start-up, before any other thread
// exists, and never closed. Until then, and when no folder takes it, events go nowhere.
#include <string>

#include "comun/Jurnal.h"

lansator::IJurnal& Jurnal();

// %LOCALAPPDATA%\Tavorin2\lansator.log; empty when LOCALAPPDATA is not set.
std::wstring CaleJurnalImplicita();

// Opens the log in %LOCALAPPDATA%\Tavorin2 (made when missing), or in dosarRezerva (the game
// folder) when that cannot be written, and writes the start event: program and version, the
// Windows version and width, the game folder and the command line.
void DeschideJurnalul(const std::wstring& dosarRezerva, const char* program);
