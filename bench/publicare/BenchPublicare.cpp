// Time to generate the manifest of a 2 GiB release of a few thousand files, against
// `openssl dgst -sha256` over the same files in one process, and the time of the run that
// reuses an unchanged previous manifest. Goals: at most 0.6 and 0.05 of openssl's time.
//
//   bench_publicare [FOLDER] [REPETITIONS]
//
// FOLDER (default: a folder under the system's temporary folder) receives the release the
// first time and is reused afterwards. All runs are on a warm page cache; each figure is the
// median of REPETITIONS runs (default 5).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Generare.h"
#include "disc/CaiLocale.h"
#include "disc/Disc.h"
#include "disc/Fisier.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFisiere = 3000;
constexpr std::int64_t kTotal = 2LL << 30;

// Sizes spread like a game's: many small files (under 700 KiB) and one large file in a hundred,
// the large ones sharing what the small ones leave of kTotal.
std::vector<std::int64_t> Marimi() {
    std::vector<std::int64_t> marimi(kFisiere);
    std::uint64_t stare = 88172645463325252ULL;
    std::int64_t mici = 0;
    for (int i = 0; i < kFisiere; ++i) {
        stare ^= stare << 13, stare ^= stare >> 7, stare ^= stare << 17;
        if (i % 100 == 0) continue;
        marimi[static_cast<std::size_t>(i)] = static_cast<std::int64_t>(stare % (700 << 10));
        mici += marimi[static_cast<std::size_t>(i)];
    }
    const int mari = kFisiere / 100;
    for (int i = 0; i < kFisiere; i += 100) marimi[static_cast<std::size_t>(i)] = (kTotal - mici) / mari;
    marimi[0] += (kTotal - mici) % mari;
    return marimi;
}

std::string CaleFisier(const std::string& dosar, int i) {
    return dosar + "/d" + std::to_string(i % 40) + "/f" + std::to_string(i) + ".bin";
}

// True when the folder already holds the release (every file at its size).
bool ExistaLansarea(const std::string& dosar) {
    const std::vector<std::int64_t> marimi = Marimi();
    for (int i = 0; i < kFisiere; ++i) {
        if (lansator::MarimeFisier(CaleFisier(dosar, i)) != marimi[static_cast<std::size_t>(i)]) return false;
    }
    return true;
}

bool ScrieLansarea(const std::string& dosar) {
    lansator::Disc disc;
    const std::vector<std::int64_t> marimi = Marimi();
    std::vector<std::uint64_t> bloc(1 << 17);
    std::uint64_t stare = 0x9E3779B97F4A7C15ULL;
    for (int i = 0; i < kFisiere; ++i) {
        const std::string cale = CaleFisier(dosar, i);
        fs::create_directories(lansator::CaleDinUtf8(cale).parent_path());
        const lansator::Fisier fisier = disc.Deschide(cale, "wb");
        if (!fisier) return false;
        for (std::int64_t ramas = marimi[static_cast<std::size_t>(i)]; ramas > 0;) {
            for (std::uint64_t& cuvant : bloc) stare ^= stare << 13, stare ^= stare >> 7, stare ^= stare << 17, cuvant = stare;
            const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(ramas, bloc.size() * 8));
            if (std::fwrite(bloc.data(), 1, n, fisier.get()) != n) return false;
            ramas -= static_cast<std::int64_t>(n);
        }
    }
    return true;
}

template <typename Functie>
double Mediana(int repetari, Functie&& functie) {
    std::vector<double> timpi;
    for (int i = 0; i < repetari; ++i) {
        const auto inceput = std::chrono::steady_clock::now();
        if (!functie()) {
            std::fprintf(stderr, "bench_publicare: run failed\n");
            std::exit(1);
        }
        timpi.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - inceput).count());
    }
    std::sort(timpi.begin(), timpi.end());
    return timpi[timpi.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const std::string radacina = argc > 1 ? argv[1] : (fs::temp_directory_path() / "bench-publicare").string();
    const int repetari = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const std::string dosar = radacina + "/lansare";
    const std::string manifest = radacina + "/manifest.json";

    std::error_code eroare;
    if (!ExistaLansarea(dosar)) {
        std::printf("writing a %lld-byte release of %d files to %s\n", static_cast<long long>(kTotal), kFisiere,
                    dosar.c_str());
        fs::remove_all(dosar, eroare);
        if (!ScrieLansarea(dosar)) {
            std::fprintf(stderr, "bench_publicare: cannot write %s\n", dosar.c_str());
            return 1;
        }
    }

    const std::string openssl = "find '" + dosar + "' -type f -print0 | xargs -0 -n 100000 openssl dgst -sha256 >/dev/null";
    auto Openssl = [&] { return std::system(openssl.c_str()) == 0; };
    publicare::OptiuniGenerare generare;
    generare.dosar = dosar;
    generare.versiune = "bench";
    generare.iesire = manifest;
    auto Genereaza = [&] { return publicare::Genereaza(generare).cod == publicare::Succes; };
    publicare::OptiuniGenerare refolosire = generare;
    refolosire.anterior = manifest;
    refolosire.iesire = radacina + "/manifest-refolosit.json";
    auto Refoloseste = [&] {
        const publicare::RezultatGenerare rezultat = publicare::Genereaza(refolosire);
        return rezultat.cod == publicare::Succes && rezultat.hashuite == 0;
    };

    Openssl();  // warms the page cache
    const double timpOpenssl = Mediana(repetari, Openssl);
    const double timpGenerare = Mediana(repetari, Genereaza);
    const double timpRefolosire = Mediana(repetari, Refoloseste);
    const double gib = static_cast<double>(kTotal) / (1 << 30);
    std::printf("openssl dgst -sha256, one process: %.3f s (%.2f GiB/s)\n", timpOpenssl, gib / timpOpenssl);
    std::printf("publicare generate:                %.3f s (%.2f GiB/s)\n", timpGenerare, gib / timpGenerare);
    std::printf("publicare generate --anterior:     %.3f s\n", timpRefolosire);
    std::printf("generate/openssl %.3f (goal <= 0.6), reuse/openssl %.4f (goal <= 0.05)\n", timpGenerare / timpOpenssl,
                timpRefolosire / timpOpenssl);
    return 0;
}
