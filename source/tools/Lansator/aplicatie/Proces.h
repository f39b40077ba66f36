#pragma once
// Process-wide values created once at start-up and never destroyed.
#include <windows.h>

#include <string>

#include "platforma/CaiWindows.h"
#include "transport/winhttp/Utf8InUtf16.h"

using lansator::Utf8DinW;

// Folder of the launcher executable, from its wide module path; no trailing separator. It is
// the game folder and the current directory.
extern std::wstring dosarLansatorW;
// UTF-8 path of the running program's own module (set by InitializeazaProces, and by the swap
// of a new launcher before any thread starts): what the window's runs compare with the
// manifest's launcher.
extern std::string caleLansator;
// The main window; null until it exists.
extern HWND fereastraPrincipala;
// The process holds administrator rights beyond its user's own: elevated, and not under Wine,
// whose administrator has only the rights of the Unix user. Such a process follows no link in
// the game folder (a run stops at one) and writes its log in the game folder only. Set at start;
// tests set it themselves.
extern bool protectieElevata;

// First thing in every program: dosarLansatorW and caleLansator.
void InitializeazaProces();
// Makes dosarLansatorW the current directory.
void StabilesteDosarJoc();
