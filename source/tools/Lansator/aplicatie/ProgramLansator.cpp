// Lansator.exe: the launcher players start from the game folder.
#include <windows.h>

#include "aplicatie/CautareDll.h"
#include "aplicatie/Pornire.h"

int WINAPI wWinMain(HINSTANCE instanta, HINSTANCE, PWSTR, int comandaAfisare) {
    RestrangeCautareaDll();
    return RuleazaLansatorul(instanta, comandaAfisare, "");
}
