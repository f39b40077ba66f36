// Test helper standing in for the launcher at start-up: applies a waiting Lansator.exe.new, then
// notes in porniri.txt next to itself the file it runs from and exits. Exit code 7 when it
// runs from the folder's launcher (nothing was swapped), 0 when it is a new launcher that was
// handed the folder.
#include <windows.h>

#include <cstdio>
#include <string>

#include "CheiSuplimentare.h"
#include "aplicatie/Autoactualizare.h"
#include "aplicatie/ConfigurareRulare.h"
#include "aplicatie/Proces.h"

namespace {

// Renames as Windows does: Wine replaces a read-only target, Windows refuses with access denied.
bool MutareCaWindows(const std::wstring& din, const std::wstring& in) {
    const DWORD atribute = GetFileAttributesW(in.c_str());
    if (atribute != INVALID_FILE_ATTRIBUTES && (atribute & FILE_ATTRIBUTE_READONLY) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return MoveFileExW(din.c_str(), in.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace

int main() {
    mutareLansator = MutareCaWindows;
    const std::wstring modul = CaleModulW();
    // The keys the launcher checks the kept manifest with: this build's test key.
    ConfigurareRulare configurare = ConfigurareaImplicita();
    AdaugaCheiPublice(configurare, lansator::kCheiSuplimentare);
    if (AplicaLansatorNou(modul, configurare)) return 0;  // a new launcher took over
    const std::wstring nume = modul.substr(modul.find_last_of(L"\\/") + 1);
    if (std::FILE* fisier = _wfopen(CaleLunga(DosarParinte(modul) + L"\\porniri.txt").c_str(), L"ab")) {
        std::fputs((Utf8DinW(nume) + "\n").c_str(), fisier);
        std::fclose(fisier);
    }
    return _wcsicmp(nume.c_str(), L"Lansator.exe.new") == 0 ? 0 : 7;
}
