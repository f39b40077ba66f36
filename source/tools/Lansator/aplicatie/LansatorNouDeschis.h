#pragma once
// A waiting Lansator.exe.new held open from its first read until the process started from it
// runs: without write or delete sharing, no program can change, rename or replace it meanwhile,
// so what starts is what was hashed.
#include <windows.h>

#include <string>

#include "platforma/ManerWindows.h"

class LansatorNouDeschis {
public:
    // cale in the "\\?\" form; not Deschis when it cannot be opened so (missing, held for writing).
    explicit LansatorNouDeschis(const std::wstring& cale);

    bool Deschis() const { return fisier_.Valid(); }
    // The SHA-256 (hex) of the whole file, read through the held handle.
    bool Sha256(std::string& hex) const;
    // Starts the held file with linieComanda in its own folder; true with the process's handle
    // in proces. The started image is checked to be the held file, else it is ended unrun.
    bool Porneste(std::wstring linieComanda, ManerWindows& proces) const;

private:
    std::wstring cale_;
    ManerWindows fisier_;
};

// Called between the verification and the start, with the held file's path; null outside tests,
// which swap the file here.
extern void (*laLansatorNouVerificat)(const std::wstring& cale);
