#pragma once
// The launcher's one window: a borderless, custom-painted popup of 1000 x 620 design units.
#include <windows.h>

#include <cstdint>

// Registers the class "Tavorin2LansatorWnd" and creates the hidden window at the current
// scale, centred on the primary screen. Null on failure.
HWND CreeazaFereastraPrincipala(HINSTANCE instanta);

// Moves and resizes the window to the current scale, centred on the primary screen.
void PotrivesteFereastraLaScara(HWND fereastra);

// The button under a mouse message's client position, in design units.
std::int32_t ButonSubCursor(LPARAM pozitie);

// What a release over the pressed button does (ids 2 to 11).
void ExecutaActiunea(std::int32_t idButon);
