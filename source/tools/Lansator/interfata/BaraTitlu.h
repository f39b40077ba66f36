#pragma once
// The title strip: window glyph buttons, the RO | EN switch and the launcher's version.
#include "prezentare/StareAfisata.h"
#include "interfata/Grafica.h"

// Draws the strip's contents and registers regions 1 to 4.
void DeseneazaBaraTitlu(Grafica& g, const StareAfisata& stare);
