// bench_verificare DOSAR: verification of a synthetic installation of 20,000 small files in
// 250 folders and 3 files of 256 MiB, built under DOSAR/joc (with DOSAR/manifest.json) on the
// first run and reused afterwards. Prints, side by side on the same machine state:
//  (a) the quick check: files it queried and its time;
//  (b) the full check where every file takes the state shortcut, against a stat walk of the
//      same tree with find (goal: at most 1.2 x);
//  (c) repair mode on every core against the same repair on one thread (goal: >= 1.7 x on two
//      cores), and its throughput against openssl over the same files (goal: >= 0.9 x).
// Each comparison alternates the two sides and keeps medians; the last line holds the
// ratios. Run a Release build without sanitizers.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "disc/CaiLocale.h"
#include "disc/Disc.h"
#include "disc/Fisier.h"
#include "manifest/Manifest.h"
#include "sha256/Sha256.h"
#include "stare/StareLocala.h"
#include "verificare/HashuireParalela.h"
#include "verificare/Plan.h"

#if defined(__linux__)
#include <dlfcn.h>
#include <sys/stat.h>

// Every stat of the process passes here (the engine's own and the standard library's), so
// the bench counts what verification queries without any hook in the engine.
namespace {
bool numaraInterogari = false;
long interogari = 0;
std::set<std::string> caiInterogate;
std::mutex lacatInterogari;  // the check queries from several threads
}  // namespace

extern "C" int stat(const char* __restrict cale, struct stat* __restrict informatii) noexcept {
    using Functie = int (*)(const char*, struct stat*);
    static const Functie reala = reinterpret_cast<Functie>(dlsym(RTLD_NEXT, "stat"));
    if (numaraInterogari) {
        const std::lock_guard<std::mutex> blocat(lacatInterogari);
        ++interogari;
        caiInterogate.insert(cale);
    }
    return reala(cale, informatii);
}
#define LANSATOR_NUMARA_INTEROGARI 1
#endif

namespace {

using Ceas = std::chrono::steady_clock;

constexpr int kDosare = 250;
constexpr int kFisierePeDosar = 80;
constexpr int kFisiereMari = 3;
constexpr std::int64_t kOctetiMare = 256LL << 20;
constexpr const char* kVersiune = "bench-1";

// xorshift64: the same bytes on every build of the installation.
struct Generator {
    std::uint64_t x;
    std::uint64_t Urmator() {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return x;
    }
};

std::string DigestScriind(const std::string& cale, std::int64_t octeti, std::uint64_t samanta) {
    lansator::Disc disc;
    const std::filesystem::path p = lansator::CaleDinUtf8(cale);
    std::filesystem::create_directories(p.parent_path());
    const lansator::Fisier fisier = disc.Deschide(cale, "wb");
    if (!fisier) {
        std::fprintf(stderr, "nu pot deschide %s\n", cale.c_str());
        std::exit(1);
    }
    Generator generator{samanta * 0x9E3779B97F4A7C15ULL + 1};
    std::vector<std::uint64_t> bucata(1 << 17);  // 1 MiB
    lansator::Sha256 context;
    for (std::int64_t ramas = octeti; ramas > 0;) {
        for (std::uint64_t& cuvant : bucata) cuvant = generator.Urmator();
        const std::size_t acum = static_cast<std::size_t>(std::min<std::int64_t>(ramas, 1 << 20));
        context.Actualizeaza(bucata.data(), acum);
        if (std::fwrite(bucata.data(), 1, acum, fisier.get()) != acum) {
            std::fprintf(stderr, "nu pot scrie in %s\n", cale.c_str());
            std::exit(1);
        }
        ramas -= static_cast<std::int64_t>(acum);
    }
    return context.HexFinal();
}

void ConstruiesteInstalarea(const std::string& joc, const std::string& caleManifest) {
    lansator::Disc disc;
    std::printf("construiesc instalarea in %s ...\n", joc.c_str());
    std::fflush(stdout);
    nlohmann::json fisiere = nlohmann::json::array();
    Generator marimi{42};
    const auto adauga = [&](const std::string& relativ, std::int64_t octeti, std::uint64_t samanta) {
        fisiere.push_back({{"cale", relativ},
                           {"octeti", octeti},
                           {"sha256", DigestScriind(lansator::CaleLocala(joc, relativ), octeti, samanta)}});
    };
    for (int d = 0; d < kDosare; ++d) {
        for (int f = 0; f < kFisierePeDosar; ++f) {
            char relativ[64];
            std::snprintf(relativ, sizeof relativ, "pack/d%03d/f%03d.dat", d, f);
            adauga(relativ, static_cast<std::int64_t>(1 + marimi.Urmator() % 16384),
                   static_cast<std::uint64_t>(d * kFisierePeDosar + f));
        }
    }
    for (int m = 0; m < kFisiereMari; ++m) {
        adauga("mari/m" + std::to_string(m) + ".pak", kOctetiMare, static_cast<std::uint64_t>(1000000 + m));
    }
    const nlohmann::json document = {{"versiune", kVersiune}, {"fisiere", fisiere}};
    const std::string text = document.dump();
    const lansator::Fisier fisier = disc.Deschide(caleManifest, "wb");
    if (!fisier || std::fwrite(text.data(), 1, text.size(), fisier.get()) != text.size()) {
        std::fprintf(stderr, "nu pot scrie %s\n", caleManifest.c_str());
        std::exit(1);
    }
}

bool CitesteManifest(const std::string& caleManifest, lansator::Manifest& manifest) {
    lansator::Disc disc;
    const lansator::Fisier fisier = disc.Deschide(caleManifest, "rb");
    if (!fisier) return false;
    std::string text;
    char bucata[65536];
    for (std::size_t citit; (citit = std::fread(bucata, 1, sizeof bucata, fisier.get())) > 0;) {
        text.append(bucata, citit);
    }
    std::string eroare;
    return lansator::ParseazaManifest(text, "http://127.0.0.1/date", manifest, eroare);
}

bool InstalareaExista(const std::string& joc, const lansator::Manifest& manifest) {
    if (manifest.versiune != kVersiune ||
        manifest.fisiere.size() != static_cast<std::size_t>(kDosare * kFisierePeDosar + kFisiereMari)) {
        return false;
    }
    return std::all_of(manifest.fisiere.begin(), manifest.fisiere.end(), [&](const lansator::IntrareManifest& i) {
        return lansator::MarimeFisier(lansator::CaleLocala(joc, i)) == i.octeti;
    });
}

double Secunde(const std::function<void()>& lucru) {
    const auto inceput = Ceas::now();
    lucru();
    return std::chrono::duration<double>(Ceas::now() - inceput).count();
}

double Mediana(std::vector<double> valori) {
    std::sort(valori.begin(), valori.end());
    return valori[valori.size() / 2];
}

std::string InGhilimele(const std::string& text) {
    std::string rezultat = "'";
    for (const char c : text) rezultat += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return rezultat + "'";
}

// Two pieces of work timed in turn, pair after pair, so that a machine shared with others
// slows both alike; the medians of the times and of the pairwise ratios are kept.
struct Comparatie {
    double secunde = 0;
    double secundeCelalalt = 0;
    double raport = 0;  // ours / the other
};

Comparatie Compara(int perechi, const std::function<void()>& lucru, const std::function<void()>& celalalt) {
    std::vector<double> noi, ei, rapoarte;
    for (int i = 0; i < perechi; ++i) {
        noi.push_back(Secunde(lucru));
        ei.push_back(Secunde(celalalt));
        rapoarte.push_back(noi.back() / ei.back());
    }
    return {Mediana(noi), Mediana(ei), Mediana(rapoarte)};
}

std::function<void()> Comanda(const std::string& comanda) {
    return [comanda] {
        const int cod = std::system(comanda.c_str());
        if (cod != 0) {
            std::fprintf(stderr, "comanda a esuat (%d): %s\n", cod, comanda.c_str());
            std::exit(1);
        }
    };
}

void PornesteNumararea() {
#ifdef LANSATOR_NUMARA_INTEROGARI
    interogari = 0;
    caiInterogate.clear();
    numaraInterogari = true;
#endif
}

std::string Numarate() {
#ifdef LANSATOR_NUMARA_INTEROGARI
    numaraInterogari = false;
    return std::to_string(caiInterogate.size()) + " fisiere interogate, " + std::to_string(interogari) +
           " apeluri stat";
#else
    return "interogari nenumarate pe aceasta platforma";
#endif
}

}  // namespace

int main(int argc, char** argv) {
    lansator::Disc disc;
    if (argc != 2) {
        std::fprintf(stderr, "folosire: bench_verificare DOSAR\n");
        return 2;
    }
    const std::string dosar = argv[1];
    const std::string joc = lansator::CaleLocala(dosar, "joc");
    const std::string caleManifest = lansator::CaleLocala(dosar, "manifest.json");

    lansator::Manifest manifest;
    if (!CitesteManifest(caleManifest, manifest) || !InstalareaExista(joc, manifest)) {
        ConstruiesteInstalarea(joc, caleManifest);
        if (!CitesteManifest(caleManifest, manifest) || !InstalareaExista(joc, manifest)) {
            std::fprintf(stderr, "instalarea construita nu se potriveste cu manifestul\n");
            return 1;
        }
    }
    const std::vector<lansator::IntrareManifest> selectie = lansator::SelecteazaFisiere(manifest);
    std::int64_t octetiTotal = 0;
    for (const lansator::IntrareManifest& intrare : selectie) octetiTotal += intrare.octeti;
    std::printf("instalare: %zu fisiere, %.1f MB\n", selectie.size(), static_cast<double>(octetiTotal) / 1e6);

    // Reports taken as the launcher takes them: the pool stops for each one.
    long rapoarte = 0;
    const lansator::FunctieProgres laProgres = [&rapoarte](const lansator::Progres&) { ++rapoarte; };
    lansator::StareLocala stare;
    std::size_t inPlan = 0;
    const unsigned fire = lansator::FireVerificare(lansator::PenalizareCautare::Necunoscuta, lansator::NucleeMasina());
    const auto verifica = [&](bool permiteRapid, bool reparare, unsigned fireHash = 1) {
        inPlan = lansator::ConstruiestePlan(disc, joc, selectie, manifest, stare, permiteRapid, reparare, laProgres,
                                            fireHash)
                     .fisiere.size();
    };

    const std::string fisiereJoc = "find " + InGhilimele(joc) + " -type f ! -name 'stare_descarcare.json*'";

    // (c) Repair: every file hashed. The first pass also warms the page cache for both sides.
    verifica(false, true, fire);
    const Comparatie reparare = Compara(
        5, [&] { verifica(false, true, fire); },
        Comanda(fisiereJoc + " -print0 | xargs -0 openssl dgst -sha256 > /dev/null"));
    const Comparatie paralel = Compara(5, [&] { verifica(false, true, fire); }, [&] { verifica(false, true, 1); });
    if (inPlan != 0) {
        std::fprintf(stderr, "reparare: %zu fisiere in plan, asteptat 0\n", inPlan);
        return 1;
    }
    stare.versiune = manifest.versiune;
    stare.complet = true;
    std::string eroare;
    if (!lansator::SalveazaStare(disc, joc, stare, eroare)) {
        std::fprintf(stderr, "%s\n", eroare.c_str());
        return 1;
    }

    // (b) Full check through the state shortcut, from the saved state.
    const double secundeIncarcare = Secunde([&] { lansator::IncarcaStare(disc, joc, stare); });
    PornesteNumararea();
    verifica(false, false, fire);
    const std::string numarateScurtatura = Numarate();
    const Comparatie scurtatura =
        Compara(11, [&] { verifica(false, false, fire); }, Comanda(fisiereJoc + " -printf '%s %T@\\n' > /dev/null"));
    if (inPlan != 0) {
        std::fprintf(stderr, "scurtatura: %zu fisiere in plan, asteptat 0\n", inPlan);
        return 1;
    }

    // (a) Quick check.
    PornesteNumararea();
    verifica(true, false);
    const std::string numarateRapid = Numarate();
    std::vector<double> rapid;
    for (int i = 0; i < 21; ++i) rapid.push_back(Secunde([&] { verifica(true, false); }));
    if (inPlan != 0) {
        std::fprintf(stderr, "verificarea rapida a gasit %zu fisiere de descarcat\n", inPlan);
        return 1;
    }

    const double mb = static_cast<double>(octetiTotal) / 1e6;
    std::printf("(a) verificare rapida: %s, %.3f ms\n", numarateRapid.c_str(), Mediana(rapid) * 1e3);
    std::printf("(b) scurtatura starii: %s, %.1f ms (incarcarea starii %.1f ms); find: %.1f ms\n",
                numarateScurtatura.c_str(), scurtatura.secunde * 1e3, secundeIncarcare * 1e3,
                scurtatura.secundeCelalalt * 1e3);
    std::printf("(c) reparare pe %u fire: %.1f MB/s (%.3f s); pe un fir: %.1f MB/s (%.3f s); openssl: %.1f MB/s (%.3f s)\n",
                fire, mb / paralel.secunde, paralel.secunde, mb / paralel.secundeCelalalt, paralel.secundeCelalalt,
                mb / reparare.secundeCelalalt, reparare.secundeCelalalt);
    // Throughput ratio = inverse of the time ratio.
    std::printf("scurtatura/find %.2f x (tinta <= 1.2), reparare/openssl %.2f x (tinta >= 0.9), "
                "reparare pe %u fire/pe un fir %.2f x (tinta >= 1.7)\n",
                scurtatura.raport, 1.0 / reparare.raport, fire, 1.0 / paralel.raport);
    return 0;
}
