// Block-level updates against whole downloads, through WinHttpImpl from nginx on loopback, in one
// run. A file of --marime bytes (default 256 MiB) is installed; the host holds four new versions
// with their block maps: (a) 20 scattered changes of 4 KiB, (b) 1 MiB inserted at the start,
// (c) the last 10 % rewritten, (d) nothing reusable. For each: bytes received, requests and wall
// time, against a whole download of the same file. Also cutting the old copy into chunks against
// hashing it. Goals: (a), (b) <= 3 MiB + map; (c) <= 1.1 x the changed bytes + map; (d) at most
// 5 % slower than the whole download; cutting at least as fast as hashing.
//
//   bench/http/blocuri.sh [--marime 64M]      (starts nginx, runs this under Wine, stops nginx)
//   bench_http_blocuri.exe SERVIT URL LUCRU [--marime N]
// SERVIT is the folder served as URL (both for /date); LUCRU a scratch folder.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "blocuri/Blocuri.h"
#include "blocuri/DescarcarePeBlocuri.h"
#include "blocuri/HartaBlocuri.h"
#include "disc/CaiLocale.h"
#include "disc/Disc.h"
#include "disc/Fisier.h"
#include "sha256/Sha256.h"
#include "transport/winhttp/WinHttpImpl.h"

namespace {

namespace fs = std::filesystem;
using Ceas = std::chrono::steady_clock;
using namespace lansator;

constexpr long long kMiB = 1048576;

// Counts what the host sends: body bytes and requests.
class HttpNumarat : public IHttp {
public:
    explicit HttpNumarat(IHttp& interior) : interior_(interior) {}
    bool Get(const std::string& url, long long deLa, const FunctieDate& laDate, int& codHttp, long long& lungime,
             DetaliuEroare& eroare) override {
        ++cereri;
        return interior_.Get(url, deLa, Numara(laDate), codHttp, lungime, eroare);
    }
    bool GetInterval(const std::string& url, long long deLa, long long panaLa, const FunctieDate& laDate,
                     int& codHttp, long long& lungime, DetaliuEroare& eroare) override {
        ++cereri;
        return interior_.GetInterval(url, deLa, panaLa, Numara(laDate), codHttp, lungime, eroare);
    }
    long long octeti = 0;
    int cereri = 0;

private:
    FunctieDate Numara(const FunctieDate& laDate) {
        return [this, &laDate](const char* date, unsigned marime) {
            octeti += marime;
            return laDate(date, marime);
        };
    }
    IHttp& interior_;
};

// Pseudo-random bytes, different for every seed.
std::string Aleatoriu(long long marime, unsigned long long samanta) {
    std::string octeti(static_cast<std::size_t>(marime), '\0');
    unsigned long long stare = samanta * 0x9E3779B97F4A7C15ull + 1;
    for (std::size_t i = 0; i + 8 <= octeti.size(); i += 8) {
        stare ^= stare << 13;
        stare ^= stare >> 7;
        stare ^= stare << 17;
        std::memcpy(&octeti[i], &stare, 8);
    }
    return octeti;
}

bool Scrie(const std::string& cale, const std::string& continut) {
    lansator::Disc disc;
    std::error_code ignorat;
    fs::create_directories(CaleDinUtf8(cale).parent_path(), ignorat);
    const Fisier fisier = disc.Deschide(cale, "wb");
    return fisier && std::fwrite(continut.data(), 1, continut.size(), fisier.get()) == continut.size();
}

std::string Digest(const std::string& text) {
    Sha256 hash;
    hash.Actualizeaza(text.data(), text.size());
    return hash.HexFinal();
}

double Secunde(Ceas::time_point inceput) { return std::chrono::duration<double>(Ceas::now() - inceput).count(); }

struct Caz {
    std::string nume;
    std::string continut;
    long long schimbati;  // bytes that differ from the old copy (for the goal of (c))
};

struct Masura {
    long long octeti = 0;
    int cereri = 0;
    double secunde = 0;
    bool asamblat = false;
    long long refolositi = 0;
    bool identic = false;
};

Masura Ruleaza(WinHttpImpl& winHttp, const IntrareManifest& intrare, const std::string& dosar,
               const std::string& vechi, const std::string& asteptat) {
    std::error_code ignorat;
    fs::remove_all(CaleDinUtf8(dosar), ignorat);
    if (!vechi.empty()) {
        fs::create_directories(CaleDinUtf8(CaleLocala(dosar, "pack")), ignorat);
        fs::copy_file(CaleDinUtf8(vechi), CaleDinUtf8(CaleLocala(dosar, intrare)), ignorat);
    }
    lansator::Disc disc;
    HttpNumarat http(winHttp);
    StareLocala stare;
    RaportBlocuri raport;
    const auto inceput = Ceas::now();
    const RezultatDescarcare rezultat = IncearcaDescarcareaPeBlocuri(
        disc, http, intrare, dosar, stare, FunctieProgresFisier(), raport, [](int) { return true; });
    Masura masura;
    masura.secunde = Secunde(inceput);
    masura.octeti = http.octeti;
    masura.cereri = http.cereri;
    masura.asamblat = raport.asamblat;
    masura.refolositi = raport.refolositi;
    std::string digest;
    masura.identic =
        rezultat.cod == Reusit && Sha256Fisier(disc, CaleLocala(dosar, intrare), digest) && digest == asteptat;
    if (rezultat.cod != Reusit) std::fprintf(stderr, "%s: %s\n", intrare.url.c_str(), rezultat.Mesaj().c_str());
    return masura;
}

}  // namespace

int main(int argc, char** argv) {
    lansator::Disc disc;
    if (argc < 4) {
        std::fprintf(stderr, "folosire: %s SERVIT URL LUCRU [--marime N]\n", argv[0]);
        return 2;
    }
    const std::string servit = argv[1];
    const std::string baza = argv[2];
    const std::string lucru = argv[3];
    long long marime = 256 * kMiB;
    if (argc > 5 && std::string(argv[4]) == "--marime") marime = std::atoll(argv[5]) * (std::string(argv[5]).back() == 'M' ? kMiB : 1);

    std::printf("pregatire: %lld MiB\n", marime / kMiB);
    std::fflush(stdout);
    const std::string vechi = Aleatoriu(marime, 1);
    const std::string caleVeche = CaleLocala(lucru, "vechi.bin");
    std::string imprastiat = vechi;
    for (long long i = 0; i < 20; ++i)
        imprastiat.replace(static_cast<std::size_t>(i * (marime / 20) + 12345), 4096, Aleatoriu(4096, 100 + i));
    std::string coada = vechi;
    coada.replace(static_cast<std::size_t>(marime - marime / 10), static_cast<std::size_t>(marime / 10),
                  Aleatoriu(marime / 10, 7));
    std::vector<Caz> cazuri = {
        {"(a) 20 x 4 KiB", imprastiat, 20 * 4096},
        {"(b) 1 MiB la inceput", Aleatoriu(kMiB, 8) + vechi, kMiB},
        {"(c) ultimii 10%", coada, marime / 10},
        {"(d) nimic refolosibil", Aleatoriu(marime, 9), marime},
    };
    if (!Scrie(caleVeche, vechi)) {
        std::fprintf(stderr, "nu pot scrie %s\n", caleVeche.c_str());
        return 1;
    }

    // Cutting the old copy (boundaries only) against hashing it, file already in the cache.
    std::string ignorat;
    Sha256Fisier(disc, caleVeche, ignorat);
    auto inceput = Ceas::now();
    Sha256Fisier(disc, caleVeche, ignorat);
    const double hash = Secunde(inceput);
    inceput = Ceas::now();
    long long blocuri = 0;
    ParcurgeBlocuri(disc, caleVeche, ParametriBlocuri(),
                    [&](long long, const unsigned char*, std::size_t) { return ++blocuri > 0; });
    const double taiere = Secunde(inceput);
    std::printf("taiere in blocuri %.0f MB/s (%lld blocuri, medie %lld octeti), sha256 %.0f MB/s: %s\n",
                marime / taiere / 1e6, blocuri, marime / blocuri, marime / hash / 1e6,
                taiere <= hash ? "cel putin cat hashuirea" : "MAI LENT decat hashuirea");

    std::vector<IntrareManifest> intrari;
    std::vector<long long> marimiHarti;
    for (std::size_t i = 0; i < cazuri.size(); ++i) {
        const std::string nume = std::string(1, static_cast<char>('a' + i));
        const std::string caleNoua = CaleLocala(servit, "bench-blocuri/" + nume + ".bin");
        const std::string caleHarta = CaleLocala(servit, "bench-blocuri/" + nume + ".map");
        HartaBlocuri harta;
        if (!Scrie(caleNoua, cazuri[i].continut) || !HartaFisierului(disc, caleNoua, ParametriBlocuri(), harta)) {
            std::fprintf(stderr, "nu pot pregati %s\n", caleNoua.c_str());
            return 1;
        }
        const std::string text = SerializeazaHarta(harta);
        Scrie(caleHarta, text);
        IntrareManifest intrare;
        intrare.cale = "pack/mare.bin";
        intrare.url = baza + "/bench-blocuri/" + nume + ".bin";
        intrare.octeti = static_cast<std::int64_t>(cazuri[i].continut.size());
        intrare.sha256 = harta.sha256;
        intrare.urlHarta = baza + "/bench-blocuri/" + nume + ".map";
        intrare.sha256Harta = Digest(text);
        intrari.push_back(intrare);
        marimiHarti.push_back(static_cast<long long>(text.size()));
        cazuri[i].continut = harta.sha256;  // the bytes are on disk now: keep the digest only
    }

    WinHttpImpl winHttp(std::vector<GazdaRezerva>{});
    const std::string dosar = CaleLocala(lucru, "joc");
    bool toateBune = true;
    std::printf("%-24s %12s %8s %9s %12s  %s\n", "caz", "octeti", "cereri", "secunde", "refolositi", "tinta");
    Masura intregD;
    Masura blocuriD;
    for (std::size_t i = 0; i < cazuri.size(); ++i) {
        const Caz& caz = cazuri[i];
        // The whole download of the same file, then the block-level update, twice for (d).
        const int ture = i == 3 ? 3 : 1;
        Masura intreg;
        Masura bloc;
        for (int tura = 0; tura < ture; ++tura) {
            const Masura unu = Ruleaza(winHttp, intrari[i], dosar, "", caz.continut);
            const Masura doi = Ruleaza(winHttp, intrari[i], dosar, caleVeche, caz.continut);
            if (tura == 0 || unu.secunde < intreg.secunde) intreg = unu;
            if (tura == 0 || doi.secunde < bloc.secunde) bloc = doi;
        }
        const long long harta = marimiHarti[i];
        bool atins = bloc.identic && intreg.identic;
        std::string tinta;
        if (i < 2) {
            atins = atins && bloc.octeti <= 3 * kMiB + harta;
            tinta = "<= 3 MiB + harta";
        } else if (i == 2) {
            atins = atins && bloc.octeti <= static_cast<long long>(1.1 * caz.schimbati) + harta;
            tinta = "<= 1.1 x schimbati + harta";
        } else {
            atins = atins && bloc.secunde <= 1.05 * intreg.secunde;
            tinta = "<= 1.05 x timpul intreg";
            intregD = intreg;
            blocuriD = bloc;
        }
        toateBune = toateBune && atins;
        std::printf("%-24s %12lld %8d %9.2f %12s\n", "  intreg", intreg.octeti, intreg.cereri, intreg.secunde, "-");
        std::printf("%-24s %12lld %8d %9.2f %12lld  %s: %s%s\n", caz.nume.c_str(), bloc.octeti, bloc.cereri,
                    bloc.secunde, bloc.refolositi, tinta.c_str(), atins ? "atinsa" : "RATATA",
                    bloc.identic ? "" : " (fisier diferit!)");
        std::fflush(stdout);
    }
    std::printf("(d) fata de intreg: %.3f x timpul; toate tintele %s\n", blocuriD.secunde / intregD.secunde,
                toateBune ? "atinse" : "NU sunt atinse");
    std::error_code ignorat2;
    fs::remove_all(CaleDinUtf8(lucru), ignorat2);
    return toateBune ? 0 : 1;
}
