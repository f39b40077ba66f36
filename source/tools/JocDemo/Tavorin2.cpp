// The demo game: stands in for Tavorin2.exe in the demo release.
#include <windows.h>

#include "FereastraDemo.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return RuleazaFereastraDemo(L"Tavorin2");
}
