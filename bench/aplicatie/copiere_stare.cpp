// The window thread copies the launcher's record at each change while the worker reports
// progress into it: how long one copy takes, and how long each report holds the record.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "aplicatie/Proces.h"
#include "aplicatie/StareFereastra.h"
#include "rulare/StareLansator.h"

namespace {

using Ceas = std::chrono::steady_clock;

double Microsecunde(Ceas::duration durata) { return std::chrono::duration<double, std::micro>(durata).count(); }

// Takes the vector by value, so sorting leaves the caller's samples in measured order. With an
// even count it returns the upper of the two middle values: 20,000 samples give index 10,000. The
// vector must not be empty.
double Mediana(std::vector<double> valori) {
    std::sort(valori.begin(), valori.end());
    return valori[valori.size() / 2];
}

}  // namespace

int main() {
    InitializeazaProces();
    lansator::StareLansator stare;
    {
        std::vector<CanalServer> canale;
        // The four channels are CH1 to CH4, with values 0, 0.25, 0.5 and 0.75.
        for (int i = 0; i < 4; ++i) canale.push_back(CanalServer{"CH" + std::to_string(i + 1), 0.25f * i});
        stare.PublicaStarea(true, 100, std::move(canale));
        std::vector<Stire> noutati;
        // The two 300-character texts are too long for a string's inline buffer, so copying one of
        // these items has to allocate.
        for (int i = 0; i < 6; ++i)
            noutati.push_back(Stire{"20 ianuarie 2026", "Eveniment de iarna " + std::to_string(i),
                                    std::string(300, 't'), "January 20, 2026", "Winter event", std::string(300, 'b')});
        stare.PublicaNoutatile(std::move(noutati));
        lansator::RezultatRulare rezultat;
        rezultat.detaliu = lansator::DetaliuText(std::string(120, 'e'));
        stare.Incheie(rezultat);
        lansator::Progres progres;
        progres.element = "pack/texturi/munti_nord_inalta_rezolutie.bin";
        stare.LaProgres(Etapa::Eroare, progres);
    }
    constexpr int kCopii = 20000;
    std::vector<double> copii;
    // Reserved up front so that the vector never has to grow between two timed calls.
    copii.reserve(kCopii);
    StareFereastra fereastra;
    fereastra.stare = &stare;
    for (int i = 0; i < kCopii; ++i) {
        const auto inceput = Ceas::now();
        CopiazaStareaAfisata(fereastra);
        copii.push_back(Microsecunde(Ceas::now() - inceput));
    }

    lansator::Progres progres;
    progres.faza = lansator::FazaProgres::Descarcare;
    progres.element = "pack/texturi/munti_nord_inalta_rezolutie.bin";
    progres.fisiereTotal = 31;
    progres.octetiTotal = 11LL << 20;
    std::vector<double> publicari;
    publicari.reserve(kCopii);
    for (int i = 0; i < kCopii; ++i) {
        // Runs through 1 to 31 and starts again, matching fisiereTotal: i = 30 gives 31, i = 31
        // gives 1.
        progres.fisierCurent = i % 31 + 1;
        // Stays below octetiTotal to the end: the last report has 19,999 * 512 = 10,239,488 of
        // 11,534,336 bytes.
        progres.octetiFacuti = i * 512LL;
        const auto inceput = Ceas::now();
        stare.LaProgres(Etapa::Descarcare, progres);
        // The elapsed time is worked out before push_back runs, so storing the sample is not part
        // of it.
        publicari.push_back(Microsecunde(Ceas::now() - inceput));
    }
    std::printf("LaProgres: median %.2f us, max %.2f us (%d reports)\n", Mediana(publicari),
                *std::max_element(publicari.begin(), publicari.end()), kCopii);
    std::printf("CopiazaStareaAfisata (4 channels, 6 news): max %.2f us over %d copies\n",
                *std::max_element(copii.begin(), copii.end()), kCopii);
    std::printf("CopiazaStareaAfisata median: %.2f us per copy (at most one per change)\n", Mediana(copii));
    return 0;
}
