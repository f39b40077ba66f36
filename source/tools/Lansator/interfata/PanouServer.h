#pragma once
// The frosted server panel on the right: status, players, one load bar per channel and the
// three link buttons below them.
#include <string>

#include "prezentare/StareAfisata.h"
#include "interfata/Grafica.h"

// Draws the panel and registers regions 5, 6 and 7.
void DeseneazaPanouServer(Grafica& g, const StareAfisata& stare);

// "Canal 1", "Channel 1" and "canal 1" are shown as "CH 1"; other names unchanged.
std::wstring NumeCanalScurt(const std::wstring& nume);
