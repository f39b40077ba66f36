#pragma once
// The words a launcher puts on its elevated helper's command line, and their reading.
#include <windows.h>

#include <string>
#include <vector>

#include "rulare/CerereRulare.h"

// The words the parent puts after the front end's own arguments (which each front end reads
// first, as it always does): kOptiuneAjutor, its process id, the values of its lock handle (0
// when it holds none) and of the pipe's write end, and the mode.
inline constexpr wchar_t kOptiuneAjutor[] = L"--ajutor-elevat";

struct ParametriAjutor {
    DWORD idParinte = 0;
    unsigned long long blocare = 0;  // handle value in the parent; 0: the helper takes the lock
    unsigned long long teava = 0;    // handle value in the parent
    lansator::ModRulare mod = lansator::ModRulare::Actualizare;
};

// The helper's words at the end of argumente: true with them in parametri and removed from
// argumente. False (argumente unchanged) when kOptiuneAjutor is not among the arguments, or
// (eroare says so) when it is but not as the fifth word from the end followed by exactly what a
// parent writes.
bool CitesteParametriAjutor(std::vector<std::wstring>& argumente, ParametriAjutor& parametri, std::string& eroare);
// The words for a parent to put last.
std::wstring ArgumenteAjutor(const ParametriAjutor& parametri);
