// bench_sha256 [--portabil] FILE: digest of FILE through Sha256Fisier and the throughput,
// in MB/s (MB = 10^6 bytes), on the last line. --portabil forces the portable compression.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "disc/CaiLocale.h"
#include "disc/Disc.h"
#include "disc/Fisier.h"
#include "sha256/Sha256.h"
#include "sha256/Sha256Compresie.h"

namespace {

// Sha256Fisier, or the same reading through a context with the portable compression.
bool Digest(lansator::Disc& disc, const std::string& cale, bool portabil, std::string& hex) {
    if (!portabil) return lansator::Sha256Fisier(disc, cale, hex);
    const lansator::Fisier fisier = disc.Deschide(cale, "rb");
    if (!fisier) return false;
    lansator::Sha256 hash(lansator::detaliu::ComprimaPortabil);
    std::vector<char> bloc(1048576);
    for (std::size_t citit; (citit = std::fread(bloc.data(), 1, bloc.size(), fisier.get())) > 0;)
        hash.Actualizeaza(bloc.data(), citit);
    if (std::ferror(fisier.get()) != 0) return false;
    hex = hash.HexFinal();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    lansator::Disc disc;
    const bool portabil = argc == 3 && std::strcmp(argv[1], "--portabil") == 0;
    if (argc != (portabil ? 3 : 2)) {
        std::fprintf(stderr, "folosire: bench_sha256 [--portabil] FISIER\n");
        return 2;
    }
    const std::string cale = argv[argc - 1];

    const auto inceput = std::chrono::steady_clock::now();
    std::string hex;
    if (!Digest(disc, cale, portabil, hex)) {
        std::fprintf(stderr, "nu pot citi %s\n", cale.c_str());
        return 1;
    }
    const std::chrono::duration<double> durata = std::chrono::steady_clock::now() - inceput;

    const long long octeti = lansator::MarimeFisier(cale);
    const bool hardware = !portabil && lansator::detaliu::AreShaHardware();
    std::printf("%s  %s\n", hex.c_str(), cale.c_str());
    std::printf("calea %s, %lld octeti in %.3f s\n", hardware ? "hardware" : "portabila", octeti,
                durata.count());
    std::printf("%.1f MB/s\n", static_cast<double>(octeti) / 1e6 / durata.count());
    return 0;
}
