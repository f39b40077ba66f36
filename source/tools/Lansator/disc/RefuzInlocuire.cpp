#include "disc/RefuzInlocuire.h"

#include <cerrno>

namespace lansator {

// Windows says "access denied" both for a refused permission and for replacing a running
// program or a read-only file; a file held without delete sharing reads EBUSY already.
CauzaRefuzului CitesteRefuzul(int cauzaEsecului, const ProbaInlocuire& proba) {
    if (cauzaEsecului == EBUSY) return CauzaRefuzului::Folosit;
    if (cauzaEsecului != EACCES) return CauzaRefuzului::Refuzat;
    if (proba.doarCitire) return CauzaRefuzului::DoarCitire;
    if (!proba.programe.empty() || proba.cauzaDeschiderii == EBUSY) return CauzaRefuzului::Folosit;
    return CauzaRefuzului::Refuzat;
}

std::string TextFolosit(const std::vector<std::string>& programe) {
    if (programe.empty()) return "folosit de alt program";
    std::string text = "folosit de ";
    for (std::size_t i = 0; i < programe.size(); ++i) text += (i > 0 ? ", " : "") + programe[i];
    return text;
}

}  // namespace lansator
