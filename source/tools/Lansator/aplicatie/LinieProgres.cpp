/*
 * Builds one line of progress text from a StareAfisata, left to right, leaving out the parts whose
 * values are zero or empty. It keeps no state between calls.
 */
#include "aplicatie/LinieProgres.h"

#include <cstdio>

#include "prezentare/EstimareViteza.h"

std::string LinieProgres(const StareAfisata& stare) {
    char procent[16];
    std::snprintf(procent, sizeof(procent), "%4d%%", static_cast<int>(stare.procent));
    std::string linie = procent;
    if (stare.octetiTotal > 0)
        linie += "  " + FormateazaOcteti(stare.octetiFacuti) + " / " + FormateazaOcteti(stare.octetiTotal);
    if (stare.octetiInstalare > 0) linie += " (instalat " + FormateazaOcteti(stare.octetiInstalare) + ")";
    if (stare.octetiRefolositi > 0) linie += "  refolositi " + FormateazaOcteti(stare.octetiRefolositi);
    if (stare.viteza > 0.0) {
        linie += "  " + FormateazaOcteti(static_cast<std::int64_t>(stare.viteza)) + "/s";
        // Once the bytes done reach the total, or while the total is still 0, the speed stands
        // without a time left.
        if (stare.octetiTotal > stare.octetiFacuti) {
            const auto secunde =
                static_cast<long long>(SecundeRamase(stare.octetiFacuti, stare.octetiTotal, stare.viteza));
            char rest[48];
            // Minutes are not folded into hours: 125 seconds give "2:05" and 3700 give "61:40".
            std::snprintf(rest, sizeof(rest), "  rest %lld:%02lld", secunde / 60, secunde % 60);
            linie += rest;
        }
    }
    if (stare.fisiereTotal > 0)
        linie += "  [" + std::to_string(stare.fisierCurent) + "/" + std::to_string(stare.fisiereTotal) + "]";
    if (!stare.elementCurent.empty()) linie += " " + stare.elementCurent;
    return linie;
}
