#pragma once
// The hashing progress bar, drawn on stderr only when stderr is a terminal.
#include "verificare/HashuireParalela.h"

namespace publicare {

// An empty function when stderr is not a terminal (scripts and logs stay clean).
lansator::FunctieProgresOcteti BaraPeTerminal();

}  // namespace publicare
