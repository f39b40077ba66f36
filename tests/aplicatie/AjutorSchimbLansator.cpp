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
#include "aplicatie/LansatorNouDeschis.h"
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

// With LANSATOR_TEST_INLOCUIRE naming a file, the moment between verification and start tries to
// put that file in the verified one's place, by a rename over it and by writing into it, and
// notes in inlocuiri.txt what the system allowed ("mutat", "scris", "refuzat").
void InlocuiesteNoul(const std::wstring& cale) {
    wchar_t strain[32768] = {};
    if (GetEnvironmentVariableW(L"LANSATOR_TEST_INLOCUIRE", strain, 32768) == 0) return;
    std::string rezultat;
    const std::wstring copie = std::wstring(strain) + L".copie";
    CopyFileW(strain, copie.c_str(), FALSE);
    rezultat += MoveFileExW(copie.c_str(), CaleLunga(cale).c_str(), MOVEFILE_REPLACE_EXISTING) ? "mutat\n"
                                                                                                  : "refuzat\n";
    const HANDLE scriere = CreateFileW(CaleLunga(cale).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (scriere != INVALID_HANDLE_VALUE) {
        const char strica[] = "MZ strain";
        DWORD scris = 0;
        WriteFile(scriere, strica, sizeof(strica), &scris, nullptr);
        CloseHandle(scriere);
        rezultat += "scris\n";
    } else {
        rezultat += "refuzat\n";
    }
    rezultat += DeleteFileW(CaleLunga(cale).c_str()) ? "sters\n" : "refuzat\n";
    if (std::FILE* fisier = _wfopen(CaleLunga(DosarParinte(cale) + L"\\inlocuiri.txt").c_str(), L"wb")) {
        std::fputs(rezultat.c_str(), fisier);
        std::fclose(fisier);
    }
}

}  // namespace

int main() {
    mutareLansator = MutareCaWindows;
    laLansatorNouVerificat = InlocuiesteNoul;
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
