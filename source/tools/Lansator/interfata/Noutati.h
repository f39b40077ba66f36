#pragma once
// The news column below the logo: heading, then as many items as fit above y 492.
#include <string>
#include <vector>

#include "prezentare/StareAfisata.h"
#include "interfata/Grafica.h"
#include "interfata/Primitive.h"

// Draws the column; it has no clickable regions.
void DeseneazaNoutati(Grafica& g, const StareAfisata& stare);

// Breaks text at spaces into at most two lines no wider than latimeMaxima; what does not fit
// ends the second line with "…", and a word wider than the column is cut with "…".
std::vector<std::wstring> ImparteInRanduri(Grafica& g, const std::wstring& text, const StilText& stil,
                                           float latimeMaxima);
