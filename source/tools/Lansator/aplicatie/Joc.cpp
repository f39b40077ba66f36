#include "aplicatie/Joc.h"

#include <windows.h>

#include <shellapi.h>
#include <tlhelp32.h>

#include <string>

#include "platforma/ManerWindows.h"
#include "aplicatie/Proces.h"
#include "aplicatie/StareFereastra.h"
#include "aplicatie/StareComuna.h"
#include "sincronizare/CaiLocale.h"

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

void PornesteJocul() {
    const std::wstring cale = dosarLansatorW + L"\\Tavorin2.exe";
    if (GetFileAttributesW(CaleLunga(cale).c_str()) == INVALID_FILE_ATTRIBUTES) {
        AfiseazaMesaj(MesajFaraJoc);
        return;
    }
    const std::wstring program = CaleScurta(cale);
    std::wstring linie = L"\"" + program + L"\"";
    STARTUPINFOW pornire = {};
    pornire.cb = sizeof(pornire);
    PROCESS_INFORMATION proces = {};
    if (!CreateProcessW(program.c_str(), linie.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        CaleScurta(dosarLansatorW).c_str(), &pornire, &proces)) {
        AfiseazaMesaj(MesajJoculNuPorneste);
        return;
    }
    ManerWindows procesJoc(proces.hProcess);
    ManerWindows firJoc(proces.hThread);
    PostQuitMessage(0);
}

bool ExistaConfigurarea() {
    const DWORD atribute = GetFileAttributesW(CaleLunga(dosarLansatorW + L"\\config.exe").c_str());
    return atribute != INVALID_FILE_ATTRIBUTES && (atribute & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void PornesteConfigurarea() {
    if (!ExistaConfigurarea()) {
        AfiseazaMesaj(MesajFaraConfigurare);
        return;
    }
    const std::wstring cale = CaleScurta(dosarLansatorW + L"\\config.exe");
    ShellExecuteW(fereastraPrincipala, L"open", cale.c_str(), nullptr, CaleScurta(dosarLansatorW).c_str(),
                  SW_SHOWNORMAL);
}

void PublicaJoculPornit() {
    BlocareStare blocare;
    stareComuna.progresNedeterminat = 0;
    ScrieEtapa(JocPornit);
    stareComuna.procent = 100;
    stareComuna.ocupat = 0;
}
