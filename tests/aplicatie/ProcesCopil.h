#pragma once
// Child processes of the application tests: the console front end and the test helpers.
#include <windows.h>

#include <string>

#include "platforma/ManerWindows.h"

namespace lansator::teste {

// A started child whose stdout and stderr go to one file.
struct ProcesCopil {
    ManerWindows proces;
    std::string caleIesire;
};

// Starts linieComanda (UTF-8) in dosar with its output sent to caleIesire, with the access token
// jeton when one is given. False when the process cannot be started.
bool PornesteProces(const std::string& linieComanda, const std::string& dosar, const std::string& caleIesire,
                    ProcesCopil& copil, HANDLE jeton = nullptr);

// Waits (two minutes at most) for the child to end; its exit code, or -1 when waiting fails or
// the child had to be stopped.
int AsteaptaProces(ProcesCopil& copil);

// Runs a program to its end; its exit code (-1 when it cannot start) and its output.
int RuleazaProces(const std::string& linieComanda, const std::string& dosar, std::string& iesire,
                  HANDLE jeton = nullptr);

}  // namespace lansator::teste
