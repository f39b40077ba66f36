// What the flushes cost a fresh install: the same plan installed into an empty folder from a
// host on loopback, with the durable disk and with one whose flushes do nothing, alternately.
//   bench_aplicatie_golire.exe MANIFEST URL_BAZA GAZDA[:PORT] DOSAR [REPETARI]
// Prints the median time of each and the flushes' share; the last line is that share.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "disc/CaiLocale.h"
#include "disc/Disc.h"
#include "disc/Fisier.h"
#include "manifest/Manifest.h"
#include "sincronizare/Sincronizare.h"
#include "transport/winhttp/WinHttpImpl.h"
#include "verificare/Plan.h"

namespace {

// Overrides just the operations that force data to the disk, and inherits the rest of Disc, so the
// two kinds of install differ in their flushes alone. GolesteDeschis still calls fflush, which
// hands the C library's buffer to the system and reports a failed write, and MutaDurabil becomes a
// plain rename.
class DiscFaraGolire : public lansator::Disc {
public:
    bool GolesteCale(const std::string&, int&) override { return true; }
    bool GolesteDeschis(std::FILE* fisier, const std::string&, int&) override { return std::fflush(fisier) == 0; }
    bool MutaDurabil(const std::string& din, const std::string& in, std::error_code& eroare) override {
        return Redenumeste(din, in, eroare);
    }
};

// Reads in binary mode, so the bytes reach the parser unchanged. A file that cannot be opened
// gives an empty text, and main leaves it to ParseazaManifest to accept or refuse that.
std::string CitesteText(const std::string& cale) {
    lansator::Disc disc;
    std::string text;
    const lansator::Fisier fisier = disc.Deschide(cale, "rb");
    if (!fisier) return text;
    char bloc[65536];
    for (std::size_t citit; (citit = std::fread(bloc, 1, sizeof bloc, fisier.get())) > 0;) text.append(bloc, citit);
    return text;
}

// Needs at least one value, which main ensures by running at least one repetition. The default
// three runs give index 1, the true middle; four runs would give index 2, the upper middle value.
double Mediana(std::vector<double> valori) {
    std::sort(valori.begin(), valori.end());
    return valori[valori.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    lansator::Disc disc;
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s MANIFEST URL_BAZA GAZDA DOSAR [REPETARI]\n", argv[0]);
        return 2;
    }
    const std::string dosar = argv[4];
    // Zero, a negative number or text that is not a number all end up as one repetition, so both
    // medians have a sample.
    const int repetari = argc > 5 ? std::max(1, std::atoi(argv[5])) : 3;
    lansator::Manifest manifest;
    std::string eroare;
    if (!lansator::ParseazaManifest(CitesteText(argv[1]), argv[2], manifest, eroare)) {
        std::fprintf(stderr, "manifest: %s\n", eroare.c_str());
        return 1;
    }
    lansator::Plan plan;
    // The plan is filled by hand with the manifest's whole file list, since each install starts
    // from an empty folder; the order and the byte total therefore have to be set here too.
    plan.fisiere = manifest.fisiere;
    std::sort(plan.fisiere.begin(), plan.fisiere.end(), lansator::OrdineDescarcare);
    for (const auto& intrare : plan.fisiere) plan.octetiTotal += intrare.octeti;

    DiscFaraGolire faraGolire;
    // Index 0 holds the times with flushes, index 1 those without.
    std::vector<double> timpi[2];
    for (int r = 0; r < repetari; ++r) {
        for (int mod = 0; mod < 2; ++mod) {
            // In repetition 0 the flushing install runs first, in repetition 1 the other one does,
            // so warm caches or a slow drift of the machine do not favour one side throughout.
            const bool cuGolire = (mod + r) % 2 == 0;  // alternate which goes first
            const std::string joc = dosar + "/" + (cuGolire ? "cu-" : "fara-") + std::to_string(r);
            std::error_code ignorat;
            // Clears what an interrupted run may have left under the same name; this and the
            // folder's creation stay outside the timed part.
            std::filesystem::remove_all(lansator::CaleDinUtf8(joc), ignorat);
            std::filesystem::create_directories(lansator::CaleDinUtf8(joc), ignorat);
            lansator::OptiuniTransfer transfer;
            // The host is copied into the lambda, and each call builds a client of its own.
            transfer.client = [gazda = std::string(argv[3])] {
                return std::make_unique<lansator::WinHttpImpl>(std::vector<lansator::GazdaRezerva>{{gazda, false}});
            };
            transfer.transferuri = 1;
            // A new state for each install, so nothing recorded by the previous one carries over.
            lansator::StareLocala stare;
            const auto inceput = std::chrono::steady_clock::now();
            lansator::RezultatSincronizare rezultat;
            if (cuGolire) {
                rezultat = lansator::Sincronizeaza(disc, transfer, joc, manifest.versiune, plan, stare, true, nullptr);
            } else {
                rezultat =
                    lansator::Sincronizeaza(faraGolire, transfer, joc, manifest.versiune, plan, stare, true, nullptr);
            }
            const double secunde = std::chrono::duration<double>(std::chrono::steady_clock::now() - inceput).count();
            if (!rezultat.reusit) {
                std::fprintf(stderr, "%s: %s\n", rezultat.caleEsuata.c_str(), rezultat.Mesaj().c_str());
                return 1;
            }
            timpi[cuGolire ? 0 : 1].push_back(secunde);
            std::printf("%s golire, repetarea %d: %.2f s\n", cuGolire ? "cu" : "fara", r + 1, secunde);
            std::fflush(stdout);
            std::filesystem::remove_all(lansator::CaleDinUtf8(joc), ignorat);
        }
    }
    const double cu = Mediana(timpi[0]);
    const double fara = Mediana(timpi[1]);
    std::printf("%zu fisiere, %lld octeti: cu golire %.2f s, fara %.2f s (mediane)\n", plan.fisiere.size(),
                static_cast<long long>(plan.octetiTotal), cu, fara);
    // Relative to the time without flushes: 12 s against 10 s prints 20.0 %. Noise can make it
    // negative when the flushes cost little.
    std::printf("costul golirii: %.1f %%\n", (cu - fara) / fara * 100.0);
    return 0;
}
