// LansatorDemo.exe: the launcher window with updates taken from a local demonstration host,
// given as the first two arguments "--url-actualizare URL" (e.g. http://127.0.0.1:18080/date).
// Never shipped: it exists for the demo and the window's end-to-end tests.
#include <windows.h>

#include <string>
#include <vector>

#include "aplicatie/CautareDll.h"
#include "aplicatie/LinieComanda.h"
#include "aplicatie/Pornire.h"
#include "aplicatie/Proces.h"
#include "CheiSuplimentare.h"

int WINAPI wWinMain(HINSTANCE instanta, HINSTANCE, PWSTR, int comandaAfisare) {
    RestrangeCautareaDll();
    const std::vector<std::wstring> argumente = ArgumenteleProcesului();
    if (argumente.size() < 2 || argumente[0] != L"--url-actualizare") {
        MessageBoxW(nullptr, L"Utilizare: LansatorDemo.exe --url-actualizare URL [optiuni]", L"Tavorin2", MB_ICONERROR);
        return 1;
    }
    return RuleazaLansatorul(instanta, comandaAfisare, Utf8DinW(argumente[1]), lansator::kCheiSuplimentare);
}
