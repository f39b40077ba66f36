// Time to compose one frame of the window off screen, at scales 1, 1.5 and 3: with the
// background cache built (every 50 ms repaint) and with a cold cache (first frame, resize,
// DPI change).
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "interfata/Cadru.h"
#include "interfata/SuprafataMemorie.h"
#include "interfata/ResurseGrafice.h"

namespace {

using Ceas = std::chrono::steady_clock;

double Milisecunde(Ceas::duration durata) { return std::chrono::duration<double, std::milli>(durata).count(); }

double Mediana(std::vector<double> valori) {
    std::sort(valori.begin(), valori.end());
    return valori[valori.size() / 2];
}

// A download in progress with the server panel and news filled, as the window shows it most.
StareAfisata StareTipica() {
    StareAfisata stare;
    stare.etapa = Descarcare;
    stare.ocupat = 1;
    stare.areConfig = 1;
    stare.progresNedeterminat = 0;
    stare.procent = 62;
    stare.elementCurent = "pack/monster2";
    stare.octetiFacuti = 432013312;
    stare.octetiTotal = 692060160;
    stare.viteza = 14889779.2;
    stare.fisierCurent = 120;
    stare.fisiereTotal = 4031;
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

struct Rezultat {
    double cald, rece;
};

Rezultat Masoara(float scara, const StareAfisata& stare) {
    const int latime = static_cast<int>(std::lround(1000 * scara));
    const int inaltime = static_cast<int>(std::lround(620 * scara));
    SuprafataMemorie suprafata(latime, inaltime);
    if (!suprafata.Valida()) {
        std::fprintf(stderr, "no off-screen surface of %d x %d\n", latime, inaltime);
        std::exit(1);
    }
    constexpr int kReci = 5;
    std::vector<double> reci;
    for (int i = 0; i < kReci; ++i) {
        fundalCache.Elibereaza();
        const auto inceput = Ceas::now();
        DeseneazaCadrul(suprafata.Dc(), latime, inaltime, scara, stare);
        GdiFlush();
        reci.push_back(Milisecunde(Ceas::now() - inceput));
    }
    constexpr int kCalde = 60;
    std::vector<double> calde;
    for (int i = 0; i < kCalde; ++i) {
        const auto inceput = Ceas::now();
        DeseneazaCadrul(suprafata.Dc(), latime, inaltime, scara, stare);
        GdiFlush();
        calde.push_back(Milisecunde(Ceas::now() - inceput));
    }
    std::printf("scale %.2f (%d x %d): warm cache median %.2f ms, max %.2f ms over %d frames; cold cache median %.1f ms over %d frames\n",
                static_cast<double>(scara), latime, inaltime, Mediana(calde), *std::max_element(calde.begin(), calde.end()),
                kCalde, Mediana(reci), kReci);
    return {Mediana(calde), Mediana(reci)};
}

}  // namespace

int main() {
    if (!PornesteGrafica(GetModuleHandleW(nullptr))) {
        std::fprintf(stderr, "GDI+ did not start\n");
        return 1;
    }
    const StareAfisata stare = StareTipica();
    const Rezultat unu = Masoara(1.0f, stare);
    Masoara(1.5f, stare);
    const Rezultat trei = Masoara(3.0f, stare);
    OpresteGrafica();
    std::printf("frame with warm cache: scale 1 %.2f ms (goal < 5 ms) %s, scale 3 %.2f ms (goal < 25 ms) %s\n", unu.cald,
                unu.cald < 5.0 ? "met" : "MISSED", trei.cald, trei.cald < 25.0 ? "met" : "MISSED");
    return 0;
}
