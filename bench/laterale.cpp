// bench_laterale DOSAR: what the sweep of unused side files adds to a full check. Builds under
// DOSAR/joc 20,000 small files in 250 folders (reused by later runs), records them in the state
// as verification does, then times, alternately and 7 times each, the full check that takes the
// state shortcut for every file and the sweep that follows it (one query of TARGET.tmp per
// entry, none present). The last line holds the sweep's median time over the check's.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "comun/Jurnal.h"
#include "disc/CaiLocale.h"
#include "disc/Disc.h"
#include "disc/Fisier.h"
#include "manifest/Manifest.h"
#include "sha256/Sha256.h"
#include "sincronizare/LateraleRamase.h"
#include "stare/StareLocala.h"
#include "verificare/Plan.h"

namespace {

using Ceas = std::chrono::steady_clock;
constexpr int kFisiere = 20000;
constexpr int kDosare = 250;
constexpr int kRepetari = 7;

double Mediana(std::vector<double> valori) {
    std::sort(valori.begin(), valori.end());
    return valori[valori.size() / 2];
}

template <typename Functie>
double Milisecunde(const Functie& functie) {
    const auto inceput = Ceas::now();
    functie();
    return std::chrono::duration<double, std::milli>(Ceas::now() - inceput).count();
}

}  // namespace

int main(int argc, char** argv) {
    lansator::Disc disc;
    if (argc != 2) {
        std::fprintf(stderr, "folosire: bench_laterale DOSAR\n");
        return 2;
    }
    const std::string joc = lansator::CaleLocala(argv[1], "joc");
    lansator::Manifest manifest;
    manifest.versiune = "1";
    for (int i = 0; i < kFisiere; ++i) {
        const std::string continut = "fisierul " + std::to_string(i);
        lansator::IntrareManifest intrare;
        intrare.cale = "d" + std::to_string(i % kDosare) + "/f" + std::to_string(i) + ".bin";
        intrare.sha256 = lansator::Sha256Text(continut);
        intrare.octeti = static_cast<std::int64_t>(continut.size());
        intrare.profil = "comun";
        intrare.politica = "sincron";
        intrare.url = "http://gazda/date/" + intrare.cale;
        const std::string cale = lansator::CaleLocala(joc, intrare);
        if (lansator::MarimeFisier(cale) != intrare.octeti) {
            std::error_code eroare;
            disc.CreeazaDosare(lansator::CaleLocala(joc, "d" + std::to_string(i % kDosare)), eroare);
            const lansator::Fisier fisier = disc.Deschide(cale, "wb");
            if (!fisier || std::fwrite(continut.data(), 1, continut.size(), fisier.get()) != continut.size()) {
                std::fprintf(stderr, "nu pot scrie %s\n", cale.c_str());
                return 1;
            }
        }
        manifest.fisiere.push_back(intrare);
    }
    const std::vector<lansator::IntrareManifest> selectie = lansator::SelecteazaFisiere(manifest);
    lansator::StareLocala stare;
    lansator::Plan plan = lansator::ConstruiestePlan(disc, joc, selectie, manifest, stare, false, false, {}, 1);
    if (!plan.fisiere.empty()) {
        std::fprintf(stderr, "instalarea nu e la zi: %zu fisiere in plan\n", plan.fisiere.size());
        return 1;
    }
    std::vector<double> verificari, maturari;
    int sterse = 0;
    for (int i = 0; i < kRepetari; ++i) {
        verificari.push_back(Milisecunde(
            [&] { plan = lansator::ConstruiestePlan(disc, joc, selectie, manifest, stare, false, false, {}, 1); }));
        maturari.push_back(Milisecunde([&] {
            sterse += lansator::StergeLateraleNefolosite(
                disc, joc, selectie, plan, [] { return true; }, lansator::JurnalNul());
        }));
    }
    const double verificare = Mediana(verificari);
    const double maturare = Mediana(maturari);
    std::printf("%d fisiere in %d dosare; fisiere laterale sterse: %d\n", kFisiere, kDosare, sterse);
    std::printf("verificare completa dupa stare: %.1f ms; maturarea lateralelor: %.1f ms (mediane din %d)\n",
                verificare, maturare, kRepetari);
    std::printf("maturare / verificare: %.2f\n", maturare / verificare);
    return 0;
}
