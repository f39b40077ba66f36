// Time to compose one frame of the window off screen, at scales 1, 1.5 and 3, with warm caches
// (every 50 ms repaint): an idle frame (ready to play, nothing changing) and a downloading frame
// (progress changing every frame); then the downloading frame with every panel drawn anew (no
// layers) and with cold caches (first frame, resize, DPI change).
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

// The server panel and news filled, as the window shows them most.
StareAfisata StareCuServer() {
    StareAfisata stare;
    stare.areConfig = 1;
    stare.stareIncarcata = 1;
    stare.serverOnline = 1;
    stare.jucatori = 312;
    for (int i = 1; i <= 4; ++i) stare.canale.push_back({"Canal " + std::to_string(i), 0.25f * static_cast<float>(i)});
    for (int i = 0; i < 3; ++i) {
        stare.noutati.push_back({"07 NOI", "Inelul de Teleportare",
                                 "Hart\xc4\x83 interactiv\xc4\x83 pentru Capitolul I, cu limit\xc4\x83 de nivel pe regiuni.",
                                 "07 NOV", "Teleport Ring", "Interactive map for Chapter I, with level limits per region."});
    }
    stare.noutatiIncarcate = 1;
    return stare;
}

StareAfisata StareGata() {
    StareAfisata stare = StareCuServer();
    stare.etapa = Gata;
    stare.procent = 100;
    stare.progresNedeterminat = 0;
    return stare;
}

StareAfisata StareDescarcare() {
    StareAfisata stare = StareCuServer();
    stare.etapa = Descarcare;
    stare.ocupat = 1;
    stare.progresNedeterminat = 0;
    stare.procent = 62;
    stare.elementCurent = "pack/monster2";
    stare.octetiFacuti = 432013312;
    stare.octetiTotal = 692060160;
    stare.viteza = 14889779.2;
    stare.fisierCurent = 120;
    stare.fisiereTotal = 4031;
    return stare;
}

// One 50 ms tick of a download: more bytes, a new speed, now and then a new percentage.
void AvanseazaDescarcarea(StareAfisata& stare, int pas) {
    stare.octetiFacuti += 744489;
    stare.viteza = 14889779.2 + 4096.0 * (pas % 7);
    stare.procent = static_cast<std::int32_t>(stare.octetiFacuti * 100 / stare.octetiTotal);
}

using Desenare = void (*)(HDC, int, int, float, const StareAfisata&);

Figuri Cronometreaza(const SuprafataMemorie& suprafata, int latime, int inaltime, float scara, int cadre,
                     StareAfisata stare, bool descarcare, Desenare deseneaza, bool rece) {
    std::vector<double> durate;
    for (int i = 0; i < cadre; ++i) {
        if (descarcare) AvanseazaDescarcarea(stare, i);
        if (rece) fundalCache.Elibereaza();
        const auto inceput = Ceas::now();
        deseneaza(suprafata.Dc(), latime, inaltime, scara, stare);
        GdiFlush();
        durate.push_back(Milisecunde(Ceas::now() - inceput));
    }
    return Figura(durate);
}

struct Rezultat {
    Figuri inactiv, descarcare;
};

Rezultat Masoara(float scara) {
    const int latime = static_cast<int>(std::lround(1000 * scara));
    const int inaltime = static_cast<int>(std::lround(620 * scara));
    SuprafataMemorie suprafata(latime, inaltime);
    if (!suprafata.Valida()) {
        std::fprintf(stderr, "no off-screen surface of %d x %d\n", latime, inaltime);
        std::exit(1);
    }
    const Figuri rece = Cronometreaza(suprafata, latime, inaltime, scara, 5, StareDescarcare(), true, DeseneazaCadrul, true);
    const Figuri faraStraturi =
        Cronometreaza(suprafata, latime, inaltime, scara, 9, StareDescarcare(), true, DeseneazaCadrulFaraStraturi, false);
    // The first frame of each state builds its layers; the rest is what a repaint costs.
    DeseneazaCadrul(suprafata.Dc(), latime, inaltime, scara, StareGata());
    const Figuri inactiv = Cronometreaza(suprafata, latime, inaltime, scara, 60, StareGata(), false, DeseneazaCadrul, false);
    DeseneazaCadrul(suprafata.Dc(), latime, inaltime, scara, StareDescarcare());
    const Figuri descarcare =
        Cronometreaza(suprafata, latime, inaltime, scara, 60, StareDescarcare(), true, DeseneazaCadrul, false);
    std::printf("scale %.2f (%d x %d), median (max): idle %.2f ms (%.2f), downloading %.2f ms (%.2f) over 60 frames; "
                "downloading without layers %.1f ms (%.1f) over 9; cold caches %.1f ms (%.1f) over 5\n",
                static_cast<double>(scara), latime, inaltime, inactiv.mediana, inactiv.maxim, descarcare.mediana,
                descarcare.maxim, faraStraturi.mediana, faraStraturi.maxim, rece.mediana, rece.maxim);
    return {inactiv, descarcare};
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
    std::printf("frame with warm caches, median: scale 1 idle %.2f ms %s, downloading %.2f ms %s (goal < 5 ms); "
                "scale 3 idle %.2f ms %s, downloading %.2f ms %s (goal < 25 ms)\n",
                unu.inactiv.mediana, Verdict(unu.inactiv, 5), unu.descarcare.mediana, Verdict(unu.descarcare, 5),
                trei.inactiv.mediana, Verdict(trei.inactiv, 25), trei.descarcare.mediana, Verdict(trei.descarcare, 25));
    return 0;
}
