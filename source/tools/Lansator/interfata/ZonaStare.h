#pragma once
// The lower left of the window: status line, embossed percentage, progress bar with its
// indeterminate sweep, and the detail line beside the action button row.
#include "aplicatie/StareAfisata.h"
#include "interfata/Grafica.h"

// Draws the area, the pause / repair / settings row included.
void DeseneazaZonaStare(Grafica& g, const StareAfisata& stare);
