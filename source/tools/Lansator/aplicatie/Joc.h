#pragma once
// The game and its configuration program, both next to the launcher.
#include <cstdint>

struct StareFereastra;

// 1 when a process named Tavorin2.exe (any letter case) runs, 0 when none does, -1 when the
// process list cannot be read.
int JoculRuleaza();

// PLAY: hides the window, starts dosarLansatorW\Tavorin2.exe, destroys the window and ends the
// message loop with 0; on failure the window shows again with a notice in fereastra.
void PornesteJocul(StareFereastra& fereastra);

// Settings: opens dosarLansatorW\config.exe; a notice when it is missing or a folder.
void PornesteConfigurarea(StareFereastra& fereastra);

// dosarLansatorW\config.exe exists and is not a folder.
bool ExistaConfigurarea();

// Ids of the notices in the text table.
enum MesajJoc : std::int32_t {
    MesajFaraJoc = 37,
    MesajJoculNuPorneste = 38,
    MesajFaraConfigurare = 39,
    MesajAsteaptaActualizarea = 40,
};
