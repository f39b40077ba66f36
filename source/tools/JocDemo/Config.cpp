// The demo configuration program: stands in for config.exe in the demo release.
#include <windows.h>

#include "FereastraDemo.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return RuleazaFereastraDemo(L"config");
}
