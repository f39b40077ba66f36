#pragma once
// Windows paths of files and of the running program: parents, long and short forms, past MAX_PATH.
#include <windows.h>

#include <string>

// The part of cale before its last backslash or slash; "." when there is neither.
std::string DosarParinte(const std::string& cale);
std::wstring DosarParinte(const std::wstring& cale);

// Module path of the running program, whatever its length.
std::wstring CaleModulW();

// A full path as the file functions take it past MAX_PATH: with the "\\?\" prefix when it is
// that long, unchanged otherwise.
std::wstring CaleLunga(const std::wstring& cale);
// A full path as process creation and the current directory take it: past MAX_PATH its short
// (8.3) form when the volume has one, unchanged otherwise.
std::wstring CaleScurta(const std::wstring& cale);
// The path with every short (8.3) name replaced by the long one; cale when that fails.
std::wstring FormaLunga(const std::wstring& cale);

// The program runs under Wine (or Proton).
bool RuleazaSubWine();
