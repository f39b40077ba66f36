#include "aplicatie/Joc.h"

#include <windows.h>

#include <shellapi.h>
#include <tlhelp32.h>

#include <string>

#include "aplicatie/AjutorElevat.h"
#include "aplicatie/Proces.h"
#include "disc/CaiLocale.h"
#include "platforma/ManerWindows.h"
#include "platforma/PornireProgram.h"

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

// Starts a program of the game folder in that folder, named by its short form past MAX_PATH.
bool PornesteProgram(const std::wstring& nume, DWORD& eroare) {
    // Only the player's own launcher starts the game or Settings, never with the helper's rights.
    if (EsteAjutorElevat()) {
        eroare = ERROR_ACCESS_DENIED;
        return false;
    }
    ProgramPornit pornit;
    return PornesteDinDosar(dosarLansatorW, nume,
                            L"\"" + CaleScurta(dosarLansatorW + L"\\" + nume) + L"\"", pornit, eroare);
}

}  // namespace

std::int32_t PornesteJocul() {
    const std::wstring cale = dosarLansatorW + L"\\Tavorin2.exe";
    if (GetFileAttributesW(CaleLunga(cale).c_str()) == INVALID_FILE_ATTRIBUTES) return MesajFaraJoc;
    // The launcher's part is over: the window goes at once (starting a process may take a
    // while), and the program ends right after; it comes back only when the game cannot start.
    ShowWindow(fereastraPrincipala, SW_HIDE);
    DWORD eroare = 0;
    if (!PornesteProgram(L"Tavorin2.exe", eroare)) {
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
    if (!PornesteProgram(L"config.exe", eroare) && eroare == kCereElevare)
        ShellExecuteW(fereastraPrincipala, L"open", CaleScurta(cale).c_str(), nullptr,
                      CaleScurta(dosarLansatorW).c_str(), SW_SHOWNORMAL);
    return kFaraMesaj;
}
