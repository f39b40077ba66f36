#pragma once
// The lower left of the window: status line, embossed percentage, progress bar with its
// indeterminate sweep, and the detail line beside the action button row.
#include <cstdint>

#include "prezentare/StareAfisata.h"
#include "interfata/Grafica.h"

// Draws the area, the pause / repair / settings row included.
void DeseneazaZonaStare(Grafica& g, const StareAfisata& stare);

// The area in three parts whose ink never overlaps, so any order gives the same pixels.
// What changes only with the stage, language, pause and hover: status line, empty bar and the
// button row. Returns the row's left edge, for the detail line.
float DeseneazaZonaStareFixa(Grafica& g, const StareAfisata& stare);
// What changes with the percentage: the embossed numeral and the bar's fill or sweep.
void DeseneazaProcentSiBara(Grafica& g, const StareAfisata& stare, std::int32_t fazaBaleiaj);
// What changes on almost every tick of a download: the detail line, left of margineButoane.
void DeseneazaDetaliu(Grafica& g, const StareAfisata& stare, float margineButoane);
