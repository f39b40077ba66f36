// bench_sha256 [--portabil] FILE: digest of FILE read in 1 MiB blocks, as Sha256Fisier reads it,
// and the throughput, in MB/s (MB = 10^6 bytes), on the last line. --portabil forces the
// portable compression.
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

// Times one pass over a file, from opening it to the finished digest, so the speed includes disk
// reads as well as hashing. Exits with 2 on wrong arguments and 1 when the file can't be opened or
// read.
int main(int argc, char** argv) {
    const bool portabil = argc == 3 && std::strcmp(argv[1], "--portabil") == 0;
    // With three arguments the first must be the flag; `--portabil` alone gives argc 2 and is
    // taken as the file name.
    if (argc != (portabil ? 3 : 2)) {
        std::fprintf(stderr, "folosire: bench_sha256 [--portabil] FISIER\n");
        return 2;
    }
    const std::string cale = argv[argc - 1];
    const auto inceput = std::chrono::steady_clock::now();
    lansator::Sha256 context(portabil ? lansator::detaliu::ComprimaPortabil : lansator::detaliu::CompresiaAleasa());
    lansator::Disc disc;
    const lansator::Fisier fisier = disc.Deschide(cale, "rb");
    std::vector<unsigned char> tampon(1048576);
    std::size_t citit = 0;
    // A null file skips the read; fread returns 0 both at the end and on error, hence the ferror
    // test below.
    while (fisier && (citit = std::fread(tampon.data(), 1, tampon.size(), fisier.get())) > 0) {
        context.Actualizeaza(tampon.data(), citit);
    }
    if (!fisier || std::ferror(fisier.get())) {
        std::fprintf(stderr, "nu pot citi %s\n", cale.c_str());
        return 1;
    }
    const std::string hex = context.HexFinal();
    const std::chrono::duration<double> durata = std::chrono::steady_clock::now() - inceput;

    // Queried once the clock has stopped, so it adds nothing to the duration.
    const long long octeti = lansator::MarimeFisier(cale);
    const bool hardware = !portabil && lansator::detaliu::AreShaHardware();
    std::printf("%s  %s\n", hex.c_str(), cale.c_str());
    std::printf("calea %s, %lld octeti in %.3f s\n", hardware ? "hardware" : "portabila", octeti,
                durata.count());
    // 50,000,000 bytes in 0.25 s print 200.0 MB/s.
    std::printf("%.1f MB/s\n", static_cast<double>(octeti) / 1e6 / durata.count());
    return 0;
}
