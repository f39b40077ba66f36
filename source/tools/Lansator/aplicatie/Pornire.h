#pragma once
// The launcher program: start-up, the window's message loop, or capture mode.
#include <windows.h>

#include <string>

// Runs the launcher and returns the process exit code. urlActualizare, when not empty, points
// the worker and the status feed at another update folder, and cheiSuplimentare (a
// null-terminated table, or null) are trusted beside the configured keys (demonstration only).
int RuleazaLansatorul(HINSTANCE instanta, int comandaAfisare, const std::string& urlActualizare,
                      const char* const* cheiSuplimentare = nullptr);
