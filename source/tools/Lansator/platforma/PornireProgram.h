#pragma once
// Starting a program that lives in a given folder, in that folder.
#include <windows.h>

#include <string>

#include "platforma/ManerWindows.h"

struct ProgramPornit {
    ManerWindows proces;
    ManerWindows fir;
};

// Starts the program named `nume` in `dosar` (a full path, any length), with that folder as its
// current directory and `linie` as its command line; false with GetLastError's code in `eroare`.
// The calling process's current directory becomes `dosar` (its short form past MAX_PATH).
// `steaguri`: CreateProcessW's creation flags (CREATE_SUSPENDED, say).
bool PornesteDinDosar(const std::wstring& dosar, const std::wstring& nume, std::wstring linie,
                      ProgramPornit& pornit, DWORD& eroare, DWORD steaguri = 0);
