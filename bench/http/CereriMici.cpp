// Where the time of many small files goes, one cost at a time, on the platform's own calls:
//   1. WinHttpImpl::Get of each URL into memory (our client, one request after another);
//   2. the plainest WinHTTP loop over the same URLs, one session and one connection for all;
//   3. no network: each body written to a new side file, closed and renamed to its final name,
//      a thousand files to a folder.
//
//   scripts/wine-run.sh PREFIX bench_http_cereri_mici.exe LISTA DOSAR
// LISTA holds one URL per line; DOSAR (empty or missing) receives the files of step 3.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "transport/PartiUrl.h"
#include "transport/winhttp/ManerInternet.h"
#include "transport/winhttp/Utf8InUtf16.h"
#include "transport/winhttp/WinHttpImpl.h"

namespace {

using Ceas = std::chrono::steady_clock;

double Secunde(Ceas::time_point inceput) { return std::chrono::duration<double>(Ceas::now() - inceput).count(); }

bool PrinWinHttpImpl(const std::vector<std::string>& urluri, std::vector<std::string>& corpuri) {
    lansator::WinHttpImpl http(std::vector<lansator::GazdaRezerva>{});
    for (const std::string& url : urluri) {
        std::string corp;
        int cod = 0;
        long long lungime = -1;
        std::string eroare;
        if (!http.Get(url, 0, [&corp](const char* date, unsigned marime) {
                corp.append(date, marime);
                return true;
            }, cod, lungime, eroare) || cod != 200) {
            std::fprintf(stderr, "%s: %d %s\n", url.c_str(), cod, eroare.c_str());
            return false;
        }
        corpuri.push_back(std::move(corp));
    }
    return true;
}

bool BuclaSimpla(const std::vector<std::string>& urluri) {
    lansator::PartiUrl prima;
    if (urluri.empty() || !lansator::DescompuneUrl(urluri.front(), prima)) return false;
    lansator::ManerInternet sesiune(WinHttpOpen(L"Tavorin2-Lansator/1.0", WINHTTP_ACCESS_TYPE_NO_PROXY,
                                                WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    lansator::ManerInternet conexiune(
        WinHttpConnect(sesiune.get(), lansator::Utf8InUtf16(prima.gazda).c_str(), prima.port, 0));
    std::vector<char> tampon(65536);
    for (const std::string& url : urluri) {
        lansator::PartiUrl parti;
        if (!lansator::DescompuneUrl(url, parti)) return false;
        lansator::ManerInternet cerere(WinHttpOpenRequest(conexiune.get(), L"GET",
                                                          lansator::Utf8InUtf16(parti.resursa).c_str(), nullptr,
                                                          WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, 0));
        if (!cerere ||
            !WinHttpSendRequest(cerere.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
            !WinHttpReceiveResponse(cerere.get(), nullptr)) {
            std::fprintf(stderr, "%s: eroare %lu\n", url.c_str(), GetLastError());
            return false;
        }
        DWORD citit = 0;
        while (WinHttpReadData(cerere.get(), tampon.data(), static_cast<DWORD>(tampon.size()), &citit) && citit > 0) {
        }
    }
    return true;
}

bool ScrieSiRedenumeste(const std::wstring& dosar, const std::vector<std::string>& corpuri) {
    for (std::size_t i = 0; i < corpuri.size(); ++i) {
        // A thousand to a folder, as in the release: Wine's cost of a new name grows with its folder.
        const std::wstring subdosar = dosar + L"\\d" + std::to_wstring(i / 1000);
        if (i % 1000 == 0) CreateDirectoryW(subdosar.c_str(), nullptr);
        const std::wstring tinta = subdosar + L"\\f" + std::to_wstring(i) + L".bin";
        const std::wstring lateral = tinta + L".tmp";
        HANDLE fisier = CreateFileW(lateral.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
        if (fisier == INVALID_HANDLE_VALUE) return false;
        DWORD scris = 0;
        const BOOL bun = WriteFile(fisier, corpuri[i].data(), static_cast<DWORD>(corpuri[i].size()), &scris, nullptr);
        CloseHandle(fisier);
        if (!bun || !MoveFileExW(lateral.c_str(), tinta.c_str(), MOVEFILE_REPLACE_EXISTING)) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "folosire: %s LISTA DOSAR\n", argv[0]);
        return 2;
    }
    std::vector<std::string> urluri;
    std::ifstream lista(argv[1]);
    for (std::string linie; std::getline(lista, linie);) {
        if (!linie.empty()) urluri.push_back(linie);
    }
    const std::wstring dosar = lansator::Utf8InUtf16(argv[2]);
    CreateDirectoryW(dosar.c_str(), nullptr);
    const double n = static_cast<double>(urluri.size());

    std::vector<std::string> corpuri;
    auto inceput = Ceas::now();
    if (!PrinWinHttpImpl(urluri, corpuri)) return 1;
    const double client = Secunde(inceput);
    inceput = Ceas::now();
    if (!BuclaSimpla(urluri)) return 1;
    const double simplu = Secunde(inceput);
    inceput = Ceas::now();
    if (!ScrieSiRedenumeste(dosar, corpuri)) {
        std::fprintf(stderr, "scrierea in %s a esuat: %lu\n", argv[2], GetLastError());
        return 1;
    }
    const double disc = Secunde(inceput);
    std::printf("%zu files: WinHttpImpl %.2f s (%.3f ms each); bare WinHTTP loop %.2f s (%.3f ms each); "
                "write, close and rename %.2f s (%.3f ms each)\n",
                urluri.size(), client, client * 1000 / n, simplu, simplu * 1000 / n, disc, disc * 1000 / n);
    return 0;
}
