#pragma once
// One synchronisation per game folder: two runs on one folder would write the same side files,
// and one could move into place a file the other rewrote after verifying it. Every launcher and
// console front end, of any user, holds a named object derived from its folder's identity while
// it may run the worker.
#include <windows.h>

#include <string>

// The object's name for a folder: the same for every path that reaches it (links, junctions,
// drive letters, "\\?\", letter case). Where the folder gives no identity, the same for the
// spellings of one path that differ only by letter case, a trailing separator or relative parts.
std::wstring NumeBlocareDosar(const std::wstring& dosar);

// Takes the folder's lock for the rest of the process. False when another process holds it.
bool BlocheazaDosarul(const std::wstring& dosar);

// Lets the lock go, for a copy of this program that takes over the folder (elevated restart).
void ElibereazaDosarul();

// The launcher window of another process started from dosar; null when there is none.
HWND FereastraLansatoruluiDin(const std::wstring& dosar);

// Restores and brings that window to the front.
void AduceInFata(HWND fereastra);
