#pragma once
// The log's line at the end of a run.
#include <string>

#include "rulare/StareLansator.h"
#include "sincronizare/Sincronizare.h"

namespace lansator {

// "sfarsit: etapa 6 Gata; etape 0 1 2 6; descarcate ...": the end stage and the error, the stages
// passed, and what was downloaded in how long; the speed is that of the bytes that came over
// the network, not of those older copies gave.
std::string LinieSfarsit(const SfarsitRulare& sfarsit, const RezultatSincronizare& totaluri, long long nanosecunde);

}  // namespace lansator
