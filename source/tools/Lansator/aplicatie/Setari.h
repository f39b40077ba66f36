#pragma once
// The settings file lansator.ini (section "lansator", key "limba"): in the launcher's folder,
// else in the user's roaming application data.
#include <string>
#include <vector>

// The per-user file, %APPDATA%\Tavorin2\lansator.ini; empty when the shell cannot tell the folder.
std::wstring CaleIniUtilizator();

// dosarLansatorW\lansator.ini.
std::wstring CaleIniLansator();

// The first candidate whose "limba" is "ro" or "en" (any case) decides: 0 or 1. Without one,
// 0 when the user's interface language is Romanian, else 1. Empty candidates are skipped.
int CitesteLimba(const std::vector<std::wstring>& candidati);

// CitesteLimba of the launcher's file, then the per-user one.
int CitesteLimbaSalvata();

// Writes "ro" or "en" into primul; when that fails, into al doilea (its folder created first).
// False when neither could be written.
bool SalveazaLimba(int limba, const std::wstring& primul, const std::wstring& alDoilea);
