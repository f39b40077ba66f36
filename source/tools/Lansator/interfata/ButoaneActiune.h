#pragma once
// The action buttons: the pause, repair and settings row on the detail line, and the gold
// PLAY / RETRY hexagon.
#include <cstdint>

#include "prezentare/StareAfisata.h"
#include "interfata/Grafica.h"

// Draws the row from x 722 leftwards, registers regions 8 to 10 and returns the left edge of
// the leftmost icon box.
float DeseneazaRandButoane(Grafica& g, const StareAfisata& stare);

// Draws the hexagon and registers region 11.
void DeseneazaButonJoaca(Grafica& g, const StareAfisata& stare);
