#include "aplicatie/Proces.h"

#include "aplicatie/ConfigurareRulare.h"
#include "aplicatie/StareComuna.h"

std::wstring dosarLansatorW;
std::string caleLansator;
HWND fereastraPrincipala = nullptr;
bool protectieElevata = false;

void InitializeazaProces() {
    InitializeCriticalSection(&lacatStare);
    const std::wstring modul = CaleModulW();
    dosarLansatorW = DosarParinte(modul);
    caleLansator = Utf8DinW(modul);
    InitializeazaConfigurareRulare();
}

void StabilesteDosarJoc() {
    SetCurrentDirectoryW(CaleScurta(dosarLansatorW).c_str());
}
