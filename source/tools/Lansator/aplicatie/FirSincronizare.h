#pragma once
// The synchronisation worker: one whole update of the game folder on its own thread.
#include <windows.h>

// Thread routine of one run; the argument is ignored. Always returns 0.
DWORD WINAPI FirSincronizare(LPVOID);

// Starts a run unless one is in progress or controlRulare is cancelled (window thread and
// start-up). A new run always starts unpaused.
void PornesteSincronizarea(bool reparare);

// Cancels controlRulare and waits for the worker: the files finished and the side file in
// flight are kept and the state is saved. No run starts afterwards. Before the program ends.
void OpresteSincronizarea();
