/*
 * Maps the Unix root to Wine's Z: drive and flips the separators; relative and empty paths pass
 * through.
 */
#include "ajutor/CaleWindows.h"

#include <algorithm>

namespace lansator::teste {

std::string CaleWindows(const std::string& caleUnix) {
    if (caleUnix.empty() || caleUnix[0] != '/') return caleUnix;
    std::string cale = "Z:" + caleUnix;
    std::replace(cale.begin(), cale.end(), '/', '\\');
    return cale;
}

}  // namespace lansator::teste
