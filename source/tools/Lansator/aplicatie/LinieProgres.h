#pragma once
// Plain-text forms of the launcher's record for the console front end.
#include <cstdint>
#include <string>

#include "comun/Octeti.h"
#include "prezentare/StareAfisata.h"

// "  42%  12.3 MiB / 30.0 MiB  4.1 MiB/s  rest 0:07  [3/10] cale": percentage, bytes done and
// total, bytes reused from older copies (when any), speed and time left (omitted while unknown),
// the file counter and the current item.
std::string LinieProgres(const StareAfisata& stare);

using lansator::FormateazaOcteti;
