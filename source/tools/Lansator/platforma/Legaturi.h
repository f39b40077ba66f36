#pragma once
// Links inside a folder: symbolic links, junctions and other reparse points, which lead a write
// made through them somewhere else.
#include <string>

// The first reparse point found under dosar (dosar itself is not looked at), as a path relative
// to dosar; empty when there is none. A folder that cannot be listed counts as one, so that
// nothing under it is written unchecked.
std::wstring PrimaLegatura(const std::wstring& dosar);

// cale exists and is a reparse point.
bool EsteLegatura(const std::wstring& cale);
