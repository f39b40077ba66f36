#pragma once
// Links inside a folder: symbolic links, junctions and other reparse points, which lead a write
// made through them somewhere else.
#include <windows.h>

#include <string>

// The first reparse point found under dosar (dosar itself is not looked at), as a path relative
// to dosar; empty when there is none. A folder that cannot be listed counts as one, so that
// nothing under it is written unchecked.
std::wstring PrimaLegatura(const std::wstring& dosar);

// cale exists and is a reparse point.
bool EsteLegatura(const std::wstring& cale);

// The path an open handle really reaches, or where cale really leads; empty when it cannot be told.
std::wstring CaleFinala(HANDLE maner);
std::wstring CaleFinala(const std::wstring& cale);

// What an open file maner is to the launcher that opened it as cale.
enum class FelFisier {
    Propriu,          // a plain file with a single name, reached through cale's own entry in its folder
    Legatura,         // a reparse point or a file with another name too: deleting cale removes that name only
    LegaturaAscunsa,  // reached through a link that shows as the file itself (Wine's view of a Unix
                      // symbolic link to a file): deleting or renaming cale would act on the file
};
// What cannot be told counts as LegaturaAscunsa.
FelFisier FelulFisierului(HANDLE maner, const std::wstring& cale);
