#include "rulare/LinieSfarsit.h"

#include <cstdint>
#include <cstdio>

#include "comun/Octeti.h"

namespace lansator {

std::string LinieSfarsit(const SfarsitRulare& sfarsit, const RezultatSincronizare& totaluri, long long nanosecunde) {
    std::string text = "sfarsit: etapa " + std::to_string(CodEtapa(sfarsit.etapa)) + " " + NumeEtapa(sfarsit.etapa);
    if (sfarsit.etapa == Etapa::Eroare)
        text += ", eroare " + std::to_string(sfarsit.tipEroare) + ": " + sfarsit.textEroare;
    text += "; etape";
    for (const Etapa etapa : sfarsit.istoric) text += " " + std::to_string(CodEtapa(etapa));
    const double secunde = static_cast<double>(nanosecunde) / 1e9;
    char durata[32];
    std::snprintf(durata, sizeof(durata), "%.1f s", secunde);
    const long long prinRetea = totaluri.octetiDescarcati - totaluri.octetiRefolositi;
    const auto viteza = static_cast<std::int64_t>(secunde > 0 ? static_cast<double>(prinRetea) / secunde : 0);
    const std::string refolositi = totaluri.octetiRefolositi > 0
                                       ? ", din care " + FormateazaOcteti(totaluri.octetiRefolositi) + " refolositi"
                                       : std::string();
    return text + "; descarcate " + std::to_string(totaluri.fisiereDescarcate) + " fisiere, " +
           FormateazaOcteti(totaluri.octetiDescarcati) + refolositi + " in " + durata + " (" +
           FormateazaOcteti(viteza) + "/s)";
}

}  // namespace lansator
