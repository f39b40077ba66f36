#pragma once
// Process-wide values created once at start-up and never destroyed.
#include <windows.h>

#include <string>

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

// The part of cale before its last backslash or slash; "." when there is neither.
std::string DosarParinte(const std::string& cale);
std::wstring DosarParinte(const std::wstring& cale);

// Module path of the running program, whatever its length.
std::wstring CaleModulW();

// First thing in every program: dosarLansatorW and caleLansator.
void InitializeazaProces();
// A full path as the file functions take it past MAX_PATH: with the "\\?\" prefix when it is
// that long, unchanged otherwise.
std::wstring CaleLunga(const std::wstring& cale);
// A full path as process creation and the current directory take it: past MAX_PATH its short
// (8.3) form when the volume has one, unchanged otherwise.
std::wstring CaleScurta(const std::wstring& cale);
// The path with every short (8.3) name replaced by the long one; cale when that fails.
std::wstring FormaLunga(const std::wstring& cale);

// Makes dosarLansatorW the current directory.
void StabilesteDosarJoc();

// The program runs under Wine (or Proton).
bool RuleazaSubWine();
