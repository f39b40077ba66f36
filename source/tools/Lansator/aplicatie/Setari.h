#pragma once
// The settings file lansator.ini (section "lansator", keys "limba", "transferuri_paralele" and
// "limita_viteza"): in the launcher's folder, else in the user's roaming application data.
#include <string>
#include <vector>

#include "sincronizare/Sincronizare.h"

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

struct SetariTransfer {
    unsigned transferuri = lansator::kTransferuriImplicite;
    long long limitaKiB = 0;   // KiB/s, 0: none
};

// Each key from the first candidate that gives it a decimal number: "transferuri_paralele" 1 to
// 8 (more is taken as 8, 0 leaves the default), "limita_viteza" in KiB/s.
SetariTransfer CitesteSetariTransfer(const std::vector<std::wstring>& candidati);
