#include "aplicatie/Joc.h"

#include <windows.h>

#include <shellapi.h>
#include <tlhelp32.h>

#include <string>

#include "aplicatie/AjutorElevat.h"
#include "aplicatie/Proces.h"
#include "disc/CaiLocale.h"
#include "platforma/ManerWindows.h"

int JoculRuleaza() {
    const ManerWindows instantaneu(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!instantaneu.Valid()) return -1;
    PROCESSENTRY32W intrare = {};
    intrare.dwSize = sizeof(intrare);
    for (BOOL are = Process32FirstW(instantaneu.Get(), &intrare); are;
         are = Process32NextW(instantaneu.Get(), &intrare)) {
        // ASCII case folding: a locale's rules could fold "I" to something else.
        if (lansator::EgalFaraMajuscule(Utf8DinW(intrare.szExeFile), "Tavorin2.exe")) return 1;
    }
    return 0;
}

namespace {

constexpr DWORD kCereElevare = 740;  // ERROR_ELEVATION_REQUIRED, missing from MinGW's headers

// Starts a program of the game folder in that folder. Past MAX_PATH both go by their short form,
// and the program is named apart from its command line: Wine cannot look a program up from a
// command line alone when the launcher's own folder is that long.
bool PornesteProgram(const std::wstring& cale, DWORD& eroare) {
    // Only the player's own launcher starts the game or Settings, never with the helper's rights.
    if (EsteAjutorElevat()) {
        eroare = ERROR_ACCESS_DENIED;
        return false;
    }
    const std::wstring program = CaleScurta(cale);
    std::wstring linie = L"\"" + program + L"\"";
    STARTUPINFOW pornire = {};
    pornire.cb = sizeof(pornire);
    PROCESS_INFORMATION proces = {};
    if (!CreateProcessW(program.c_str(), linie.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        CaleScurta(dosarLansatorW).c_str(), &pornire, &proces)) {
        eroare = GetLastError();
        return false;
    }
    ManerWindows procesNou(proces.hProcess);
    ManerWindows firNou(proces.hThread);
    return true;
}

}  // namespace

std::int32_t PornesteJocul() {
    const std::wstring cale = dosarLansatorW + L"\\Tavorin2.exe";
    if (GetFileAttributesW(CaleLunga(cale).c_str()) == INVALID_FILE_ATTRIBUTES) return MesajFaraJoc;
    // The launcher's part is over: the window goes at once (starting a process may take a
    // while), and the program ends right after; it comes back only when the game cannot start.
    ShowWindow(fereastraPrincipala, SW_HIDE);
    DWORD eroare = 0;
    if (!PornesteProgram(cale, eroare)) {
        ShowWindow(fereastraPrincipala, SW_SHOW);
        return MesajJoculNuPorneste;
    }
    DestroyWindow(fereastraPrincipala);
    PostQuitMessage(0);
    return kFaraMesaj;
}

bool ExistaConfigurarea() {
    const DWORD atribute = GetFileAttributesW(CaleLunga(dosarLansatorW + L"\\config.exe").c_str());
    return atribute != INVALID_FILE_ATTRIBUTES && (atribute & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::int32_t PornesteConfigurarea() {
    if (!ExistaConfigurarea()) return MesajFaraConfigurare;
    const std::wstring cale = dosarLansatorW + L"\\config.exe";
    DWORD eroare = 0;
    // A configuration program that asks for administrator rights goes through the shell, which
    // asks the player.
    if (!PornesteProgram(cale, eroare) && eroare == kCereElevare)
        ShellExecuteW(fereastraPrincipala, L"open", CaleScurta(cale).c_str(), nullptr,
                      CaleScurta(dosarLansatorW).c_str(), SW_SHOWNORMAL);
    return kFaraMesaj;
}
