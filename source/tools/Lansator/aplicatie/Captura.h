#pragma once
// Capture mode: one frame rendered without a window and written as a PNG file.
#include <windows.h>

#include "aplicatie/ConfigurareRulare.h"
#include "aplicatie/LinieComanda.h"
#include "interfata/ResurseGrafice.h"
#include "prezentare/StareAfisata.h"

enum CodCaptura { CapturaScrisa = 0, CapturaNesalvata = 1, CapturaFaraGrafica = 2 };

// The built-in demonstration: a download at 62 % of "pack/monster2" and three more entries at
// once, four channels, three news.
void ScrieStareaDemo(StareAfisata& stare);

// Renders optiuni.captura (demo or live data from configurare's host, language, scale) and
// returns the exit code. pornireGrafica starts GDI+ and loads the resources; a test gives one
// that fails.
int RuleazaCaptura(HINSTANCE instanta, const OptiuniLansator& optiuni, const ConfigurareRulare& configurare,
                   bool (*pornireGrafica)(HINSTANCE) = PornesteGrafica);
