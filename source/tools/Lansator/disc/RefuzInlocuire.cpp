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

DetaliuEroare DetaliuFolosit(const std::vector<std::string>& programe) {
    if (programe.empty()) return Detaliu(CodDetaliu::FolositDeAltProgram);
    std::string lista;
    for (std::size_t i = 0; i < programe.size(); ++i) lista += (i > 0 ? ", " : "") + programe[i];
    return Detaliu(CodDetaliu::FolositDe, {lista});
}

std::string TextFolosit(const std::vector<std::string>& programe) { return TextDetaliu(DetaliuFolosit(programe)); }

}  // namespace lansator
