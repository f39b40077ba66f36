// Throughput of WinHttpImpl::Get against a bare WinHTTP read loop on the same URL, in one run,
// interleaved. Goal: ours >= 0.9 x the bare loop.
//
//   LANSATOR_FISIER_MARE=1 tests/servere/porneste.sh DOSAR 127.0.0.1:PORT ...   (adds mare-512M.bin)
//   scripts/wine-run.sh PREFIX bench_http_debit.exe http://127.0.0.1:PORT/date/mare-512M.bin [ture] [mod]
// mod "noi" or "simplu" runs only one side (for timing whole runs side by side from outside).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "transport/winhttp/ManerInternet.h"
#include "transport/PartiUrl.h"
#include "transport/winhttp/Utf8InUtf16.h"
#include "transport/winhttp/WinHttpImpl.h"

namespace {

using Ceas = std::chrono::steady_clock;

struct Masurare {
    long long octeti = 0;
    long long blocuri = 0;
    double secunde = 0;
};

Masurare CuWinHttpImpl(const std::string& url) {
    lansator::WinHttpImpl http(std::vector<lansator::GazdaRezerva>{});
    Masurare m;
    int cod = 0;
    long long lungime = -1;
    std::string eroare;
    const auto inceput = Ceas::now();
    const bool reusit = http.Get(
        url, 0,
        [&m](const char*, unsigned marime) {
            m.octeti += marime;
            ++m.blocuri;
            return true;
        },
        cod, lungime, eroare);
    m.secunde = std::chrono::duration<double>(Ceas::now() - inceput).count();
    if (!reusit || cod != 200) std::fprintf(stderr, "WinHttpImpl: %d %s\n", cod, eroare.c_str());
    return m;
}

// The plainest loop WinHTTP allows: one request, ReadData into a 64 KiB buffer until it gives 0.
Masurare BuclaSimpla(const std::string& url) {
    Masurare m;
    lansator::PartiUrl parti;
    if (!lansator::DescompuneUrl(url, parti)) return m;
    const auto inceput = Ceas::now();
    lansator::ManerInternet sesiune(WinHttpOpen(L"Tavorin2-Lansator/1.0", WINHTTP_ACCESS_TYPE_NO_PROXY,
                                                WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    lansator::ManerInternet conexiune(
        WinHttpConnect(sesiune.get(), lansator::Utf8InUtf16(parti.gazda).c_str(), parti.port, 0));
    lansator::ManerInternet cerere(WinHttpOpenRequest(conexiune.get(), L"GET",
                                                      lansator::Utf8InUtf16(parti.resursa).c_str(), nullptr,
                                                      WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, 0));
    if (!cerere || !WinHttpSendRequest(cerere.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !WinHttpReceiveResponse(cerere.get(), nullptr)) {
        std::fprintf(stderr, "bucla simpla: eroare %lu\n", GetLastError());
        return m;
    }
    static char tampon[65536];
    DWORD citit = 0;
    while (WinHttpReadData(cerere.get(), tampon, sizeof(tampon), &citit) && citit > 0) {
        m.octeti += citit;
        ++m.blocuri;
    }
    m.secunde = std::chrono::duration<double>(Ceas::now() - inceput).count();
    return m;
}

double MBps(const Masurare& m) { return m.secunde > 0 ? m.octeti / m.secunde / 1e6 : 0; }

double Mediana(std::vector<double> valori) {
    std::sort(valori.begin(), valori.end());
    const std::size_t n = valori.size();
    return n % 2 == 1 ? valori[n / 2] : (valori[n / 2 - 1] + valori[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "folosire: %s URL [ture]\n", argv[0]);
        return 2;
    }
    const std::string url = argv[1];
    const int ture = argc > 2 ? std::atoi(argv[2]) : 3;
    const std::string mod = argc > 3 ? argv[3] : "ambele";
    if (mod != "ambele") {
        const Masurare m = mod == "noi" ? CuWinHttpImpl(url) : BuclaSimpla(url);
        std::printf("%s %.1f MB/s\n", mod.c_str(), MBps(m));
        return m.octeti > 0 ? 0 : 1;
    }
    std::vector<double> debiteNoi;
    std::vector<double> debiteSimple;
    std::vector<double> rapoarte;  // pair by pair, so that drift in the machine's speed cancels
    for (int tura = 0; tura < ture; ++tura) {
        // Alternate which one goes first, so that neither always meets a warm or cold cache.
        Masurare noi;
        Masurare simplu;
        if (tura % 2 == 0) {
            noi = CuWinHttpImpl(url);
            simplu = BuclaSimpla(url);
        } else {
            simplu = BuclaSimpla(url);
            noi = CuWinHttpImpl(url);
        }
        if (noi.octeti == 0 || noi.octeti != simplu.octeti) {
            std::fprintf(stderr, "octeti diferiti: %lld fata de %lld\n", noi.octeti, simplu.octeti);
            return 1;
        }
        std::printf("tura %d: WinHttpImpl %.1f MB/s (bloc mediu %lld octeti), bucla simpla %.1f MB/s (%lld), %lld octeti\n",
                    tura + 1, MBps(noi), noi.octeti / noi.blocuri, MBps(simplu), simplu.octeti / simplu.blocuri,
                    noi.octeti);
        debiteNoi.push_back(MBps(noi));
        debiteSimple.push_back(MBps(simplu));
        rapoarte.push_back(MBps(noi) / MBps(simplu));
    }
    std::printf("mediane din %d ture: WinHttpImpl %.1f MB/s, bucla simpla %.1f MB/s, raport %.3f (tinta >= 0.9)\n",
                ture, Mediana(debiteNoi), Mediana(debiteSimple), Mediana(rapoarte));
    return 0;
}
