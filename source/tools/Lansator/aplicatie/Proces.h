#pragma once
// Process-wide values created once at start-up and never destroyed.
#include <windows.h>

#include <string>

// Folder of the launcher executable, from its wide module path; no trailing separator.
extern std::wstring dosarLansatorW;
// The same folder from the ANSI module path: the game folder and the current directory.
extern std::string dosarJoc;
// The game folder in UTF-8, the form the synchronisation engine takes paths in.
extern std::string dosarJocUtf8;
// UTF-8 path of the launcher executable that self-update compares with the manifest: the
// running program's own module (set by InitializeazaProces), or Lansator.exe next to the
// console front end.
extern std::string caleLansator;
// The main window; null until it exists.
extern HWND fereastraPrincipala;

// The part of cale before its last backslash or slash; "." when there is neither.
std::string DosarParinte(const std::string& cale);
std::wstring DosarParinte(const std::wstring& cale);

// Module path of the running program (260-character buffers).
std::string CaleModulAnsi();
std::wstring CaleModulW();
std::string Utf8DinW(const std::wstring& text);

// First thing in every program: the state lock, dosarLansatorW, caleLansator and the run-time
// update settings.
void InitializeazaProces();

// dosarJoc and dosarJocUtf8 from the module path; makes it the current directory.
void StabilesteDosarJoc();
