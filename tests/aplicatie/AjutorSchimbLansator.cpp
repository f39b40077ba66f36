// Test helper standing in for the launcher at start-up: notes each start in porniri.txt next
// to itself, then applies a waiting Lansator.exe.new. Exit code 7 when nothing was swapped.
#include <windows.h>

#include <cstdio>
#include <string>

#include "aplicatie/Autoactualizare.h"
#include "aplicatie/Proces.h"

int main() {
    const std::string modul = CaleModulAnsi();
    const std::string jurnal = DosarParinte(modul) + "\\porniri.txt";
    if (std::FILE* fisier = std::fopen(jurnal.c_str(), "ab")) {
        std::fputs("pornit\n", fisier);
        std::fclose(fisier);
    }
    if (!AplicaLansatorNou(modul)) return 7;
    return 99;  // AplicaLansatorNou does not return after a swap
}
