// The window thread copies the whole shared state every 50 ms while the worker publishes
// progress into it: how long one copy takes, and how long each holds the lock.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "aplicatie/Proces.h"
#include "aplicatie/StareFereastra.h"
#include "aplicatie/StareComuna.h"

namespace {

using Ceas = std::chrono::steady_clock;

double Microsecunde(Ceas::duration durata) { return std::chrono::duration<double, std::micro>(durata).count(); }

// The vector is taken by value, so the sort leaves the caller's samples in the order they were
// measured. It must not be empty; for an even count the upper of the two middle values is
// returned, index 10000 for 20000 samples.
double Mediana(std::vector<double> valori) {
    std::sort(valori.begin(), valori.end());
    return valori[valori.size() / 2];
}

}  // namespace

int main() {
    InitializeazaProces();
    {
        // The guard lives only to the end of this block, so main no longer holds it when the timed
        // calls begin.
        BlocareStare blocare;
        stareComuna.elementCurent = "pack/texturi/munti_nord_inalta_rezolutie.bin";
        stareComuna.textEroare = std::string(120, 'e');
        // Yields CH1 with 0.0 up to CH4 with 0.75.
        for (int i = 0; i < 4; ++i) stareComuna.canale.push_back(CanalServer{"CH" + std::to_string(i + 1), 0.25f * i});
        for (int i = 0; i < 6; ++i)
            stareComuna.noutati.push_back(Stire{"20 ianuarie 2026", "Eveniment de iarna " + std::to_string(i),
                                                std::string(300, 't'), "January 20, 2026", "Winter event",
                                                std::string(300, 'b')});
    }
    constexpr int kCopii = 20000;
    std::vector<double> copii;
    // Reserved up front so that no reallocation of the sample list disturbs the loop between two
    // measurements.
    copii.reserve(kCopii);
    StareFereastra fereastra;
    for (int i = 0; i < kCopii; ++i) {
        const auto inceput = Ceas::now();
        CopiazaStareaAfisata(fereastra);
        // The clock is read while the argument is computed, before push_back runs, so storing a
        // sample is not part of it.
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
        // Cycles through 1 to 31 and so stays within fisiereTotal: i = 30 gives 31, i = 31 gives 1
        // again.
        progres.fisierCurent = i % 31 + 1;
        // Grows with each report but never passes octetiTotal: the last one, i = 19999, gives
        // 10239488 of 11534336.
        progres.octetiFacuti = i * 512LL;
        const auto inceput = Ceas::now();
        PublicaProgres(Etapa::Descarcare, progres);
        publicari.push_back(Microsecunde(Ceas::now() - inceput));
    }
    std::printf("PublicaProgres: median %.2f us, max %.2f us (%d reports)\n", Mediana(publicari),
                *std::max_element(publicari.begin(), publicari.end()), kCopii);
    std::printf("CopiazaStareaAfisata (4 channels, 6 news): max %.2f us over %d copies\n",
                *std::max_element(copii.begin(), copii.end()), kCopii);
    std::printf("CopiazaStareaAfisata median: %.2f us per copy (every 50 ms)\n", Mediana(copii));
    return 0;
}
