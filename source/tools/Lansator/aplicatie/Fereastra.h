#pragma once
// The launcher's one window: a borderless, custom-painted popup of 1000 x 620 design units.
#include <windows.h>

#include <cstdint>

#include "aplicatie/StareFereastra.h"

// Registers the class "Tavorin2LansatorWnd" and creates the hidden window at stare.scara,
// centred on the primary screen. The window keeps a pointer to stare, which must outlive
// it. Null on failure.
HWND CreeazaFereastraPrincipala(HINSTANCE instanta, StareFereastra& stare);

// Moves and resizes the window to scale scara, centred on the primary screen.
void PotrivesteFereastraLaScara(HWND fereastra, float scara);

// The button under a mouse message's client position, in design units.
std::int32_t ButonSubCursor(const StareFereastra& stare, LPARAM pozitie);

// What a release over the pressed button does (ids 2 to 11).
void ExecutaActiunea(StareFereastra& stare, std::int32_t idButon);
