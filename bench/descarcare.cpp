// Download path of one large entry (write plus hash per 64 KiB block) from a body generated in
// memory, against hashing the same bytes with `openssl dgst -sha256` plus writing them with `dd`.
//
//   bench_descarcare DOSAR [--marime 1G|10M|<bytes>] [--fara-comparatie]
//
// Last line: the ratio of the download time to the sum of the two reference times (goal <= 1.15),
// or with --fara-comparatie the peak resident memory of this process.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "descarcare/Descarcare.h"
#include "disc/CaiLocale.h"
#include "disc/Disc.h"
#include "sha256/Sha256.h"
#include "transport/IHttp.h"

namespace {

constexpr std::size_t kBloc = 65536;

// A body of `marime` bytes made block by block from one pseudo-random block whose first eight
// bytes carry the block's number: constant memory whatever the size.
class CorpGenerat {
public:
    // Fills the block with a xorshift generator, keeping the low byte of each state. The seed is
    // fixed, so every run uses the same bytes, and it must not be zero, because xorshift never
    // leaves zero.
    explicit CorpGenerat(long long marime) : marime_(marime), bloc_(kBloc) {
        unsigned long long stare = 0x9E3779B97F4A7C15ull;
        for (char& octet : bloc_) {
            stare ^= stare << 13;
            stare ^= stare >> 7;
            stare ^= stare << 17;
            octet = static_cast<char>(stare);
        }
    }

    // Calls laBloc(date, lungime) for each block in order until it returns false.
    template <typename Functie>
    void Parcurge(const Functie& laBloc) {
        unsigned long long numar = 0;
        for (long long pozitie = 0; pozitie < marime_; pozitie += static_cast<long long>(kBloc), ++numar) {
            // Numbering each block makes them all different while one buffer is reused. The
            // content depends only on the block number, so a second walk yields the same bytes as
            // the first; main relies on this when it hashes in one walk and downloads in another.
            std::memcpy(bloc_.data(), &numar, sizeof numar);
            // The last block is cut to what is left: 100,000 bytes come as 65,536 and then 34,464.
            // A size of zero makes no call at all.
            const auto lungime = static_cast<unsigned>(std::min<long long>(static_cast<long long>(kBloc), marime_ - pozitie));
            if (!laBloc(bloc_.data(), lungime)) return;
        }
    }

    long long Marime() const { return marime_; }

private:
    long long marime_;
    std::vector<char> bloc_;
};

// Plays the host for the download. It keeps a reference to the generator, which must outlive it,
// and the reference is not const because each walk writes into the generator's block.
class HttpGenerat : public lansator::IHttp {
public:
    explicit HttpGenerat(CorpGenerat& corp) : corp_(corp) {}

    bool Get(const std::string&, long long deLa, const lansator::FunctieDate& laDate, int& codHttp, long long& lungime,
             lansator::DetaliuEroare& eroare) override {
        // Resuming is refused with an error instead of an answer, so the download has to begin at
        // byte 0.
        if (deLa > 0) {
            eroare = lansator::DetaliuText("this body is served whole only");
            return false;
        }
        codHttp = 200;
        lungime = corp_.Marime();
        // An empty laDate lets the walk run to its end; one that returns false stops it, and Get
        // still reports true.
        corp_.Parcurge([&](const char* date, unsigned marime) { return !laDate || laDate(date, marime); });
        return true;
    }

private:
    CorpGenerat& corp_;
};

// Whatever follows the digits is the unit, in powers of 1024: 10M gives 10 << 20 = 10,485,760, and
// plain digits are bytes. Any other suffix, such as MB, gives -1, which main rejects as a bad
// argument.
long long CitesteMarime(const std::string& text) {
    char* sfarsit = nullptr;
    const long long numar = std::strtoll(text.c_str(), &sfarsit, 10);
    const std::string unitate = sfarsit;
    if (unitate == "G") return numar << 30;
    if (unitate == "M") return numar << 20;
    if (unitate == "K") return numar << 10;
    return unitate.empty() ? numar : -1;
}

double Secunde(std::chrono::steady_clock::duration durata) { return std::chrono::duration<double>(durata).count(); }

#ifndef _WIN32
long long MemorieVarfKiB() {
    rusage folosire{};
    getrusage(RUSAGE_SELF, &folosire);
    // Linux gives ru_maxrss in KiB, hence no conversion.
    return folosire.ru_maxrss;
}

// Makes one shell word of the text. Nothing can be escaped inside single quotes, so a quote in the
// text closes the word, adds an escaped quote and opens it again: a'b becomes 'a'\''b'.
std::string InGhilimele(const std::string& text) {
    std::string rezultat = "'";
    for (const char c : text) rezultat += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return rezultat + "'";
}

// Seconds taken by a shell command, or a negative number when it failed.
double CronometreazaComanda(const std::string& comanda) {
    const auto inceput = std::chrono::steady_clock::now();
    const int cod = std::system(comanda.c_str());
    // The time includes starting the shell and the tool, which weighs more the smaller the file
    // is.
    const double durata = Secunde(std::chrono::steady_clock::now() - inceput);
    return cod == 0 ? durata : -1.0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    lansator::Disc disc;
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_descarcare DOSAR [--marime 1G|10M|<bytes>] [--fara-comparatie]\n");
        return 2;
    }
    const std::string dosar = argv[1];
    long long marime = 1LL << 30;
    bool comparatie = true;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        // When --marime is the last argument and has no value, it falls through to the final
        // branch and is refused.
        if (argument == "--marime" && i + 1 < argc) {
            marime = CitesteMarime(argv[++i]);
        } else if (argument == "--fara-comparatie") {
            comparatie = false;
        } else {
            marime = -1;
        }
    }
    if (marime < 0) {
        std::fprintf(stderr, "bad arguments\n");
        return 2;
    }

    CorpGenerat corp(marime);
    lansator::Sha256 hash;
    // The expected digest comes from a separate walk before the clock starts, so the timed
    // download hashes the body once, like the reference.
    corp.Parcurge([&](const char* date, unsigned lungime) {
        hash.Actualizeaza(date, lungime);
        return true;
    });
    lansator::IntrareManifest intrare;
    intrare.cale = "bench/corp.bin";
    intrare.url = "http://127.0.0.1/date/bench/corp.bin";
    intrare.octeti = marime;
    intrare.sha256 = hash.HexFinal();
    const std::string tinta = lansator::CaleLocala(dosar, intrare);
    std::error_code eroare;
    // Both the target and its .tmp must be gone, so that the download starts from nothing and
    // writes the whole body. On a first run there is nothing to remove, and the error is ignored.
    std::filesystem::remove(lansator::CaleDinUtf8(tinta), eroare);
    std::filesystem::remove(lansator::CaleDinUtf8(tinta + ".tmp"), eroare);

    HttpGenerat http(corp);
    lansator::StareLocala stare;
    const auto inceput = std::chrono::steady_clock::now();
    const lansator::RezultatDescarcare rezultat =
        lansator::IncearcaDescarcarea(disc, http, intrare, dosar, stare, lansator::FunctieProgresFisier());
    const double descarcare = Secunde(std::chrono::steady_clock::now() - inceput);
    if (rezultat.cod != lansator::Reusit) {
        std::fprintf(stderr, "download failed: %s\n", rezultat.Mesaj().c_str());
        return 1;
    }
    // Decimal megabytes: the default 1 GiB counts as 1,073.7 MB in the printed speeds.
    const double megaocteti = static_cast<double>(marime) / 1e6;
    std::printf("size: %lld bytes\n", marime);
    std::printf("download (write + sha256): %.3f s, %.0f MB/s\n", descarcare, megaocteti / descarcare);

#ifdef _WIN32
    std::filesystem::remove(lansator::CaleDinUtf8(tinta), eroare);
    std::printf("the openssl + dd comparison runs on Linux only\n");
    (void)comparatie;
    return 0;
#else
    // Read before the comparison, so it reflects the generator and the download.
    const long long memorie = MemorieVarfKiB();
    double raport = 0.0;
    if (comparatie) {
        const std::string copie = lansator::CaleLocala(dosar, "bench/dd.bin");
        // Both tools read the file that was just downloaded, so it can be deleted only after they
        // finish.
        const double openssl = CronometreazaComanda("openssl dgst -sha256 " + InGhilimele(tinta) + " >/dev/null");
        const double dd =
            CronometreazaComanda("dd if=" + InGhilimele(tinta) + " of=" + InGhilimele(copie) + " bs=64K status=none");
        std::filesystem::remove(lansator::CaleDinUtf8(copie), eroare);
        if (openssl < 0 || dd < 0) {
            std::fprintf(stderr, "openssl or dd failed\n");
            return 1;
        }
        // A download of 2.3 s against 1.5 s for openssl and 0.5 s for dd gives 1.15, just within
        // the goal.
        raport = descarcare / (openssl + dd);
        std::printf("openssl dgst -sha256: %.3f s, %.0f MB/s\n", openssl, megaocteti / openssl);
        std::printf("dd bs=64K: %.3f s, %.0f MB/s\n", dd, megaocteti / dd);
        std::printf("openssl + dd: %.3f s\n", openssl + dd);
    }
    std::filesystem::remove(lansator::CaleDinUtf8(tinta), eroare);
    std::printf("peak resident memory: %lld KiB\n", memorie);
    if (comparatie) std::printf("ratio download / (openssl + dd): %.3f (goal <= 1.15)\n", raport);
    return 0;
#endif
}
