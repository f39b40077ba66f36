// publicare generate with its content store against the same run without it (--fara-depozit):
// 1 GiB across 20,000 files (half text-like, half random bytes) on two threads, with the time,
// the share of both cores kept busy, and the index's size; the same release published again
// after it (nothing to compress); then the index of 2,000 files of 4 KiB. With a folder, the
// store of that real tree at four chunk sizes instead.
//
//   bench_publicare_depozit [LUCRU]            synthetic release, under LUCRU (default: temp)
//   bench_publicare_depozit --arbore DOSAR     a real tree: bytes stored per chunk size
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Generare.h"
#include "disc/CaiLocale.h"
#include "disc/Disc.h"
#include "disc/Fisier.h"

namespace {

namespace fs = std::filesystem;

double Procesor() {
    rusage folosire{};
    getrusage(RUSAGE_SELF, &folosire);
    const auto secunde = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return secunde(folosire.ru_utime) + secunde(folosire.ru_stime);
}

// Text of words drawn from a small vocabulary: compresses about as well as scripts and locales.
void Umple(std::mt19937_64& generator, bool text, std::string& octeti) {
    static const char* const kCuvinte[] = {"local ", "function ", "end\n", "return ", "if ", "then ", "player", "item",
                                           "= ", "(", ")", "\"", "quest_", "npc.", "0", "1", "2", "3", "\t", ", "};
    if (!text) {
        for (std::size_t i = 0; i + 8 <= octeti.size(); i += 8) {
            const std::uint64_t valoare = generator();
            std::memcpy(&octeti[i], &valoare, 8);
        }
        return;
    }
    std::size_t pozitie = 0;
    while (pozitie < octeti.size()) {
        const char* cuvant = kCuvinte[generator() % (sizeof kCuvinte / sizeof kCuvinte[0])];
        for (; *cuvant != 0 && pozitie < octeti.size(); ++cuvant) octeti[pozitie++] = *cuvant;
    }
}

void ScrieLansarea(const std::string& dosar, int fisiere, std::int64_t total, bool doarAleator) {
    lansator::Disc disc;
    const std::string semn = dosar + "/.complet";
    if (fs::exists(semn)) return;
    fs::remove_all(dosar);
    std::mt19937_64 generator(42);
    const std::int64_t medie = total / fisiere;
    std::int64_t scrisi = 0;
    for (int i = 0; i < fisiere; ++i) {
        std::int64_t marime = total - scrisi;  // the last file takes the rest
        if (i + 1 != fisiere) marime = static_cast<std::int64_t>(generator() % static_cast<std::uint64_t>(2 * medie));
        if (marime < 0) marime = 0;
        std::string octeti(static_cast<std::size_t>(marime), '\0');
        Umple(generator, !doarAleator && i % 2 == 0, octeti);
        const std::string cale = dosar + "/d" + std::to_string(i % 50) + "/f" + std::to_string(i) + ".bin";
        fs::create_directories(fs::path(cale).parent_path());
        const lansator::Fisier fisier = disc.Deschide(cale, "wb");
        std::fwrite(octeti.data(), 1, octeti.size(), fisier.get());
        scrisi += marime;
    }
    disc.Deschide(semn, "wb");
}

struct Masura {
    double secunde = 0, procesor = 0;
    publicare::RezultatGenerare rezultat;
};

// anterior: the manifest of the release before, whose store (beside it) stays; "" for a fresh start.
Masura Publica(const std::string& lansare, const std::string& iesire, bool depozit,
               lansator::ParametriBlocuri parametri = publicare::kParametriDepozit, const std::string& anterior = "") {
    if (anterior.empty()) fs::remove_all(fs::path(iesire).parent_path());
    fs::create_directories(fs::path(iesire).parent_path());
    publicare::OptiuniGenerare optiuni;
    optiuni.dosar = lansare;
    optiuni.versiune = "1";
    optiuni.iesire = iesire;
    optiuni.anterior = anterior;
    optiuni.fire = 2;
    optiuni.depozit = depozit;
    optiuni.parametriDepozit = parametri;
    const double procesor = Procesor();
    const auto inceput = std::chrono::steady_clock::now();
    Masura masura;
    masura.rezultat = publicare::Genereaza(optiuni);
    masura.secunde = std::chrono::duration<double>(std::chrono::steady_clock::now() - inceput).count();
    masura.procesor = Procesor() - procesor;
    if (masura.rezultat.cod != publicare::Succes)
        std::fprintf(stderr, "generate: %s\n", masura.rezultat.erori.empty() ? "?" : masura.rezultat.erori[0].c_str());
    return masura;
}

void Tipareste(const char* nume, const Masura& masura) {
    const publicare::RezultatDepozit& depozit = masura.rezultat.depozit;
    std::printf("%-28s %7.2f s, cores busy %3.0f %% of 2", nume, masura.secunde,
                100 * masura.procesor / (2 * masura.secunde));
    if (depozit.reusit)
        std::printf(", %zu chunks, packs %.1f MiB of %.1f MiB raw, index %llu bytes", depozit.bucati,
                    static_cast<double>(depozit.octetiPachete) / 1048576.0,
                    static_cast<double>(masura.rezultat.octeti) / 1048576.0,
                    static_cast<unsigned long long>(depozit.referinta.octeti));
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--arbore") {
        const std::string iesire = (fs::temp_directory_path() / "bench-depozit-arbore/date/m.json").string();
        for (const std::uint32_t medie : {16384u, 65536u, 262144u, 1048576u}) {
            const Masura masura = Publica(argv[2], iesire, true, {medie / 4, medie, medie * 4});
            Tipareste(("average chunk " + std::to_string(medie / 1024) + " KiB").c_str(), masura);
        }
        return 0;
    }
    const std::string lucru = argc > 1 ? argv[1] : (fs::temp_directory_path() / "bench-depozit").string();
    ScrieLansarea(lucru + "/mare", 20000, 1LL << 30, false);
    ScrieLansarea(lucru + "/mic", 2000, 2000 * 4096, true);
    const Masura fara = Publica(lucru + "/mare", lucru + "/iesire/m.json", false);
    Tipareste("20000 files, --fara-depozit", fara);
    const Masura cu = Publica(lucru + "/mare", lucru + "/iesire/m.json", true);
    Tipareste("20000 files, with the store", cu);
    Tipareste("the same again, --anterior",
              Publica(lucru + "/mare", lucru + "/iesire/m2.json", true, publicare::kParametriDepozit,
                      lucru + "/iesire/m.json"));
    Tipareste("2000 random files of ~4 KiB", Publica(lucru + "/mic", lucru + "/iesire/m.json", true));
    std::printf("generate with the store: %.1f x the time without it, cores busy %.0f %%\n", cu.secunde / fara.secunde,
                100 * cu.procesor / (2 * cu.secunde));
    return 0;
}
