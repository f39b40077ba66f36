// Ranges past 2 and 4 GiB: the offsets that a 32-bit program carries in 64-bit types. The file is
// sparse (a hole with a few written blocks), so it costs no disk.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ServereHttp.h"
#include "platforma/ManerWindows.h"
#include "transport/winhttp/Utf8InUtf16.h"
#include "transport/winhttp/WinHttpImpl.h"

namespace lansator {
namespace {

constexpr long long kDoiGiB = 1LL << 31;
constexpr long long kPatruGiB = 1LL << 32;
constexpr long long kMarimeFisier = kPatruGiB + (1LL << 20);
constexpr long long kBloc = 64 * 1024;

// The byte at offset i of the written blocks: differs from one 4 GiB period to the next, so a
// range truncated to 32 bits reads other bytes.
char OctetLa(long long i) { return static_cast<char>((i * 7 + (i >> 32) * 101 + 13) % 253); }

bool ScrieBloc(HANDLE fisier, long long inceput) {
    std::string bloc(static_cast<std::size_t>(kBloc), '\0');
    for (long long i = 0; i < kBloc; ++i) bloc[static_cast<std::size_t>(i)] = OctetLa(inceput + i);
    LARGE_INTEGER pozitie;
    pozitie.QuadPart = inceput;
    DWORD scrisi = 0;
    return SetFilePointerEx(fisier, pozitie, nullptr, FILE_BEGIN) &&
           WriteFile(fisier, bloc.data(), static_cast<DWORD>(bloc.size()), &scrisi, nullptr) &&
           scrisi == bloc.size();
}

TEST(DeplasariMari, IntervaleDincoloDe2Si4GiB) {
    const std::string radacina = teste::AdresaServer("radacina");
    if (radacina.empty() || teste::AdresaServer("nginx").empty()) GTEST_SKIP() << "LANSATOR_SERVERE nu este setat";
    const std::string dosar = "Z:" + radacina + "/date/deplasari-mari-" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(Utf8InUtf16(dosar).c_str(), nullptr));
    const std::string cale = dosar + "/rar.bin";
    // Blocks straddling 2 GiB and 4 GiB, and one at the end.
    const std::vector<long long> blocuri = {kDoiGiB - kBloc / 2, kPatruGiB - kBloc / 2, kMarimeFisier - kBloc};
    {
        ManerWindows fisier(CreateFileW(Utf8InUtf16(cale).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(fisier.Valid());
        for (long long inceput : blocuri) ASSERT_TRUE(ScrieBloc(fisier.Get(), inceput)) << inceput;
    }

    WinHttpImpl http{std::vector<GazdaRezerva>{}};
    const std::string url = "http://" + teste::AdresaServer("nginx") + "/date/deplasari-mari-" +
                            std::to_string(GetCurrentProcessId()) + "/rar.bin";
    for (long long inceputBloc : blocuri) {
        const long long deLa = inceputBloc + 100;
        std::string corp;
        int codHttp = 0;
        long long lungime = 0;
        std::string eroare;
        // Stops after the first bytes: only the offset matters here.
        const bool reusit = http.Get(
            url, deLa,
            [&corp](const char* date, unsigned marime) {
                corp.append(date, marime);
                return corp.size() < 4096;
            },
            codHttp, lungime, eroare);
        EXPECT_TRUE(reusit) << eroare;
        EXPECT_EQ(codHttp, 206) << deLa;
        ASSERT_GE(corp.size(), 4096u) << deLa;
        std::string asteptat(4096, '\0');
        for (long long i = 0; i < 4096; ++i) asteptat[static_cast<std::size_t>(i)] = OctetLa(deLa + i);
        EXPECT_TRUE(teste::OcteteEgale(corp.substr(0, 4096), asteptat)) << "de la " << deLa;
    }
    DeleteFileW(Utf8InUtf16(cale).c_str());
    RemoveDirectoryW(Utf8InUtf16(dosar).c_str());
}

}  // namespace
}  // namespace lansator
