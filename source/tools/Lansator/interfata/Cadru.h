#pragma once
// One frame of the window: the cached background and logo, then the panels in design units
// (1000 x 620, scaled to pixels), and the clickable regions they register in the window's
// CacheCadru.
#include <windows.h>

#include <cstdint>

#include "interfata/StratCadru.h"
#include "prezentare/Controale.h"
#include "prezentare/StareAfisata.h"

// Draws one complete frame of latime x inaltime pixels at scale scara onto dc. What did not
// change since the last frame drawn with cache comes from its layers.
void DeseneazaCadrul(HDC dc, int latime, int inaltime, float scara, const StareAfisata& stare, CacheCadru& cache);
// The same frame with every panel drawn onto dc, no layer read or kept (only the background
// cache): the pixels the cached frame must equal, and the way out when a layer cannot be made.
void DeseneazaCadrulFaraStraturi(HDC dc, int latime, int inaltime, float scara, const StareAfisata& stare,
                                 CacheCadru& cache);

// The button of the last frame drawn with cache under the design-unit point (x, y), or
// Niciunul; disabled buttons answer Niciunul (the hit test is prezentare/Controale.h's).
std::int32_t ButonLaPunct(int x, int y, const StareAfisata& stare, const CacheCadru& cache);
