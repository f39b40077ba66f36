#pragma once
// Where the programs look for DLLs: System32 only, for the static imports, the delay-loaded
// ones and everything loaded at run time, so that a DLL dropped into the game folder never runs
// (least of all in the elevated helper), on every Windows version.

// First call of every program's entry point. It also brings the load configuration that marks
// the program's static imports into the link.
void RestrangeCautareaDll();
