#pragma once
// Child processes of the Windows tests: the console front end and the test helper programs.
#include <windows.h>

#include <string>

#include "platforma/ManerWindows.h"

namespace lansator::teste {

// A started child whose stdout and stderr go to one file. The child and every process it starts
// run in a job of their own, so that the whole tree can be waited for or ended.
struct ProcesCopil {
    ManerWindows proces;
    ManerWindows lucrare;
    std::string caleIesire;
};

// Starts linieComanda (UTF-8) in dosar with its output sent to caleIesire, with the access token
// jeton when one is given. False when the process cannot be started.
bool PornesteProces(const std::string& linieComanda, const std::string& dosar, const std::string& caleIesire,
                    ProcesCopil& copil, HANDLE jeton = nullptr);

// Waits (two minutes at most) for the child to end; its exit code, or -1 when waiting fails or
// the child had to be stopped.
int AsteaptaProces(ProcesCopil& copil);

// Ends the child and every process it started, even one not yet running its first instruction
// (its parent ended while creating it); true once none runs (ten seconds at most).
bool OpresteTot(ProcesCopil& copil);

// Waits (two minutes at most) until neither the child nor any process it started runs; false
// when one still runs.
bool AsteaptaTot(ProcesCopil& copil);

// Runs a program to its end; its exit code (-1 when it cannot start) and its output.
int RuleazaProces(const std::string& linieComanda, const std::string& dosar, std::string& iesire,
                  HANDLE jeton = nullptr);

}  // namespace lansator::teste
