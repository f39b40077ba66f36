/*
 * Takes the launcher's folder and UTF-8 path from one module path; InitializeazaProces must run
 * before StabilesteDosarJoc, which reads that folder.
 */
#include "aplicatie/Proces.h"


std::wstring dosarLansatorW;
std::string caleLansator;
HWND fereastraPrincipala = nullptr;
bool protectieElevata = false;

void InitializeazaProces() {
    const std::wstring modul = CaleModulW();
    dosarLansatorW = DosarParinte(modul);
    caleLansator = Utf8DinW(modul);
}

void StabilesteDosarJoc() {
    SetCurrentDirectoryW(CaleScurta(dosarLansatorW).c_str());
}
