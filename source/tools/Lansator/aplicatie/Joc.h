#pragma once
// The game and its configuration program, both next to the launcher.
#include <cstdint>

// 1 when a process named Tavorin2.exe (any letter case) runs, 0 when none does, -1 when the
// process list cannot be read.
int JoculRuleaza();

// What PornesteJocul and PornesteConfigurarea return when there is no notice to show.
inline constexpr std::int32_t kFaraMesaj = -1;

// PLAY: hides the window, starts dosarLansatorW\Tavorin2.exe, destroys the window and ends the
// message loop with 0; on failure the window shows again and the notice to show is returned.
std::int32_t PornesteJocul();

// Settings: opens dosarLansatorW\config.exe; the notice to show when it is missing or a folder.
std::int32_t PornesteConfigurarea();

// dosarLansatorW\config.exe exists and is not a folder.
bool ExistaConfigurarea();

// Ids of the notices in the text table.
enum MesajJoc : std::int32_t {
    MesajFaraJoc = 37,
    MesajJoculNuPorneste = 38,
    MesajFaraConfigurare = 39,
    MesajAsteaptaActualizarea = 40,
};
