// Time to compose one frame of the window off screen, at scales 1, 1.5 and 3, with warm caches
// (every 50 ms repaint): an idle frame (ready to play, nothing changing), a downloading frame
// (progress changing every frame) and one whose percentage also changes every frame; then the
// downloading frame with every panel drawn anew (no layers) and with cold caches (first frame,
// resize, DPI change).
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "interfata/Cadru.h"
#include "interfata/ResurseGrafice.h"
#include "interfata/StariExemplu.h"
#include "interfata/SuprafataMemorie.h"

namespace {

using Ceas = std::chrono::steady_clock;

double Milisecunde(Ceas::duration durata) { return std::chrono::duration<double, std::milli>(durata).count(); }

struct Figuri {
    double mediana = 0, maxim = 0;
};

Figuri Figura(std::vector<double> valori) {
    std::sort(valori.begin(), valori.end());
    return {valori[valori.size() / 2], valori.back()};
}

// Bytes per 50 ms tick at the speed shown (about 15 MB/s): a new percentage every 9 or 10 ticks.
constexpr std::int64_t PasObisnuit = 744489;
// A new percentage on every tick: the worst case of a download.
constexpr std::int64_t PasProcent = 6920602;

// One 50 ms tick of a download: more bytes, a new speed, now and then a new percentage.
void AvanseazaDescarcarea(StareAfisata& stare, int pas, std::int64_t octeti) {
    stare.octetiFacuti = stare.octetiFacuti + octeti > stare.octetiTotal ? 0 : stare.octetiFacuti + octeti;
    stare.viteza = 14889779.2 + 4096.0 * (pas % 7);
    stare.procent = static_cast<std::int32_t>(stare.octetiFacuti * 100 / stare.octetiTotal);
}

using Desenare = void (*)(HDC, int, int, float, const StareAfisata&, CacheCadru&);

// pas: bytes added before each frame, 0 for a state that does not change.
Figuri Cronometreaza(const SuprafataMemorie& suprafata, int latime, int inaltime, float scara, int cadre,
                     StareAfisata stare, std::int64_t pas, Desenare deseneaza, bool rece, CacheCadru& cache) {
    std::vector<double> durate;
    for (int i = 0; i < cadre; ++i) {
        if (pas > 0) AvanseazaDescarcarea(stare, i, pas);
        if (rece) cache.fundal.Elibereaza();
        const auto inceput = Ceas::now();
        deseneaza(suprafata.Dc(), latime, inaltime, scara, stare, cache);
        GdiFlush();
        durate.push_back(Milisecunde(Ceas::now() - inceput));
    }
    return Figura(durate);
}

struct Rezultat {
    Figuri inactiv, descarcare, procent;
};

Rezultat Masoara(float scara) {
    const int latime = static_cast<int>(std::lround(1000 * scara));
    const int inaltime = static_cast<int>(std::lround(620 * scara));
    SuprafataMemorie suprafata(latime, inaltime);
    if (!suprafata.Valida()) {
        std::fprintf(stderr, "no off-screen surface of %d x %d\n", latime, inaltime);
        std::exit(1);
    }
    CacheCadru cache;
    const auto masoara = [&](int cadre, const StareAfisata& stare, std::int64_t pas, Desenare deseneaza, bool rece) {
        return Cronometreaza(suprafata, latime, inaltime, scara, cadre, stare, pas, deseneaza, rece, cache);
    };
    const Figuri rece = masoara(5, StareDescarcare(0), PasObisnuit, DeseneazaCadrul, true);
    const Figuri faraStraturi = masoara(9, StareDescarcare(0), PasObisnuit, DeseneazaCadrulFaraStraturi, false);
    // The first frame of each state builds its layers; the rest is what a repaint costs.
    DeseneazaCadrul(suprafata.Dc(), latime, inaltime, scara, StareGata(0), cache);
    const Figuri inactiv = masoara(60, StareGata(0), 0, DeseneazaCadrul, false);
    DeseneazaCadrul(suprafata.Dc(), latime, inaltime, scara, StareDescarcare(0), cache);
    const Figuri descarcare = masoara(60, StareDescarcare(0), PasObisnuit, DeseneazaCadrul, false);
    const Figuri procent = masoara(60, StareDescarcare(0), PasProcent, DeseneazaCadrul, false);
    std::printf("scale %.2f (%d x %d), median (max) in ms: idle %.2f (%.2f), downloading %.2f (%.2f), "
                "downloading with a new percentage every frame %.2f (%.2f), over 60 frames each; "
                "downloading without layers %.1f (%.1f) over 9; cold caches %.1f (%.1f) over 5\n",
                static_cast<double>(scara), latime, inaltime, inactiv.mediana, inactiv.maxim, descarcare.mediana,
                descarcare.maxim, procent.mediana, procent.maxim, faraStraturi.mediana, faraStraturi.maxim,
                rece.mediana, rece.maxim);
    return {inactiv, descarcare, procent};
}

const char* Verdict(const Figuri& figuri, double tinta) { return figuri.mediana < tinta ? "met" : "MISSED"; }

}  // namespace

int main() {
    if (!PornesteGrafica(GetModuleHandleW(nullptr))) {
        std::fprintf(stderr, "GDI+ did not start\n");
        return 1;
    }
    const Rezultat unu = Masoara(1.0f);
    Masoara(1.5f);
    const Rezultat trei = Masoara(3.0f);
    OpresteGrafica();
    std::printf("frame with warm caches, median: scale 1 idle %.2f ms %s, downloading %.2f ms %s, new percentage "
                "%.2f ms %s (goal < 5 ms); scale 3 idle %.2f ms %s, downloading %.2f ms %s, new percentage %.2f ms %s "
                "(goal < 25 ms)\n",
                unu.inactiv.mediana, Verdict(unu.inactiv, 5), unu.descarcare.mediana, Verdict(unu.descarcare, 5),
                unu.procent.mediana, Verdict(unu.procent, 5), trei.inactiv.mediana, Verdict(trei.inactiv, 25),
                trei.descarcare.mediana, Verdict(trei.descarcare, 25), trei.procent.mediana,
                Verdict(trei.procent, 25));
    return 0;
}
