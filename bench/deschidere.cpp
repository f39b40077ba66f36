// bench_deschidere DOSAR [N]: what the checks of a write open cost (no link followed, one name,
// the final path). Writes N small side files in DOSAR (which must exist) through the engine's
// file seam, then through the C library alone, and prints microseconds per file for each; the
// last line is the seam's extra cost per file.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include "disc/CaiLocale.h"
#include "disc/Disc.h"
#include "disc/Fisier.h"

namespace {

using Deschidere = lansator::Fisier (*)(const std::string&);

// Microseconds per file: create, write one byte, close, remove.
double Masoara(const std::string& dosar, int numar, Deschidere deschide) {
    lansator::Disc disc;
    const auto inceput = std::chrono::steady_clock::now();
    for (int i = 0; i < numar; ++i) {
        const std::string cale = lansator::CaleLocala(dosar, "f" + std::to_string(i) + ".tmp");
        lansator::Fisier fisier = deschide(cale);
        if (!fisier || std::fputc('x', fisier.get()) == EOF) {
            std::fprintf(stderr, "nu pot scrie %s\n", cale.c_str());
            std::exit(1);
        }
    }
    const std::chrono::duration<double, std::micro> durata = std::chrono::steady_clock::now() - inceput;
    for (int i = 0; i < numar; ++i) {
        std::error_code ignorat;
        disc.Sterge(lansator::CaleLocala(dosar, "f" + std::to_string(i) + ".tmp"), ignorat);
    }
    return durata.count() / numar;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "folosire: bench_deschidere DOSAR [N]\n");
        return 2;
    }
    const std::string dosar = argv[1];
    const int numar = argc == 3 ? std::atoi(argv[2]) : 2000;
    const Deschidere prinDisc = [](const std::string& cale) { return lansator::Disc().Deschide(cale, "wb"); };
    const Deschidere simplu = [](const std::string& cale) {
        return lansator::Fisier(std::fopen(lansator::CaleDinUtf8(cale).string().c_str(), "wb"));
    };
    // Twice each, the first round warming the folder's cache.
    Masoara(dosar, numar, prinDisc);
    const double disc = Masoara(dosar, numar, prinDisc);
    Masoara(dosar, numar, simplu);
    const double biblioteca = Masoara(dosar, numar, simplu);
    std::printf("prin Disc: %.1f us/fisier\n", disc);
    std::printf("fopen: %.1f us/fisier\n", biblioteca);
    std::printf("cost in plus: %.1f us/fisier\n", disc - biblioteca);
    return 0;
}
