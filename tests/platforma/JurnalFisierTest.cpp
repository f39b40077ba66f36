// lansator.log under Wine: whole lines from several writers at once, the move to lansator.1.log
// at the size limit, and a folder that takes no log.
#include "platforma/JurnalFisier.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ajutor/CaleWindows.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/ProcesCopil.h"
#include "transport/winhttp/Utf8InUtf16.h"

namespace lansator::teste {
namespace {

// A line as Scrie writes it for an event "<writer> <number> xxx...".
const std::regex kLinie(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z \[\d+ [^\]]+\] (\w+) (\d+) x{40})");

struct Linie {
    std::string scriitor;
    int numar;
};

// Every line of a log; a line that is not whole fails the test.
std::vector<Linie> LiniiIntregi(const std::string& cale) {
    const std::string continut = CitesteFisier(cale);
    EXPECT_TRUE(continut.empty() || continut.back() == '\n') << cale << " ends inside a line";
    std::vector<Linie> linii;
    std::istringstream flux(continut);
    std::string linie;
    while (std::getline(flux, linie)) {
        std::smatch potrivire;
        if (!std::regex_match(linie, potrivire, kLinie)) {
            ADD_FAILURE() << cale << ": not a whole line: \"" << linie << "\"";
            continue;
        }
        linii.push_back({potrivire[1].str(), std::stoi(potrivire[2].str())});
    }
    return linii;
}

std::string Eveniment(const std::string& scriitor, int numar) {
    return scriitor + " " + std::to_string(numar) + " " + std::string(40, 'x');
}

TEST(JurnalFisierTest, LaLimitaJurnalulTreceInLansator1) {
    DosarTemporar dosar;
    constexpr long long kLimita = 1000;
    JurnalFisier jurnal(Utf8InUtf16(dosar.Cale()), kLimita);
    NumesteFirul("test");
    const std::string linie =
        LinieJurnal(MomentUtc(), std::to_string(GetCurrentProcessId()) + " test", Eveniment("a", 0));
    // Lines of one size: so many fit under the limit.
    const int peFisier = static_cast<int>(kLimita / static_cast<long long>(linie.size()));
    const int total = 2 * peFisier + 3;  // two moves: the second replaces the first old log
    for (int i = 0; i < total; ++i) jurnal.Scrie(Eveniment("a", i));

    const std::vector<Linie> vechi = LiniiIntregi(dosar.Fisier("lansator.1.log"));
    const std::vector<Linie> noi = LiniiIntregi(dosar.Fisier("lansator.log"));
    EXPECT_LE(static_cast<long long>(CitesteFisier(dosar.Fisier("lansator.log")).size()), kLimita);
    EXPECT_LE(static_cast<long long>(CitesteFisier(dosar.Fisier("lansator.1.log")).size()), kLimita);
    ASSERT_EQ(static_cast<int>(vechi.size()), peFisier);
    ASSERT_EQ(static_cast<int>(noi.size()), 3);
    // The old log holds the lines just before the current one's, in order.
    for (int i = 0; i < peFisier; ++i) EXPECT_EQ(vechi[static_cast<std::size_t>(i)].numar, peFisier + i);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(noi[static_cast<std::size_t>(i)].numar, 2 * peFisier + i);
    EXPECT_FALSE(ExistaFisier(dosar.Fisier("lansator.2.log")));
}

// Several launchers write to one log at once, each with lines numbered 0..linii-1.
void ScriuDeodata(const DosarTemporar& dosar, long long limita, int linii,
                  std::map<std::string, std::vector<int>>& vazute) {
    const char* const scriitori[] = {"primul", "alDoilea", "alTreilea"};
    std::vector<ProcesCopil> copii(3);
    for (std::size_t i = 0; i < copii.size(); ++i) {
        const std::string linie = "\"" + CaleWindows(CALE_AJUTOR_JURNAL) + "\" \"" + dosar.Cale() + "\" " +
                                  scriitori[i] + " " + std::to_string(linii) + " " + std::to_string(limita);
        const std::string iesire = dosar.Cale() + "\\..\\iesire-" + scriitori[i] + ".txt";
        ASSERT_TRUE(PornesteProces(linie, dosar.Cale(), iesire, copii[i]));
    }
    for (ProcesCopil& copil : copii) EXPECT_EQ(AsteaptaProces(copil), 0);
    for (const char* nume : {"lansator.1.log", "lansator.log"}) {
        for (const Linie& linie : LiniiIntregi(dosar.Fisier(nume))) vazute[linie.scriitor].push_back(linie.numar);
        EXPECT_LE(static_cast<long long>(CitesteFisier(dosar.Fisier(nume)).size()), limita) << nume;
    }
}

TEST(JurnalFisierTest, TreiScriitoriDeodataDauNumaiLiniiIntregi) {
    DosarTemporar dosar;
    constexpr int kLinii = 1500;
    std::map<std::string, std::vector<int>> vazute;
    ScriuDeodata(dosar, kLimitaJurnal, kLinii, vazute);
    ASSERT_EQ(vazute.size(), 3u);
    for (const auto& [scriitor, numere] : vazute) {
        SCOPED_TRACE(scriitor);
        ASSERT_EQ(static_cast<int>(numere.size()), kLinii);
        for (int i = 0; i < kLinii; ++i) EXPECT_EQ(numere[static_cast<std::size_t>(i)], i);
    }
}

TEST(JurnalFisierTest, TreiScriitoriDeodataCuMutariLaLimita) {
    DosarTemporar dosar;
    constexpr int kLinii = 1500;
    constexpr long long kLimita = 16384;
    std::map<std::string, std::vector<int>> vazute;
    ScriuDeodata(dosar, kLimita, kLinii, vazute);
    // What is left is each writer's last lines, once each and in order, up to its last line.
    ASSERT_FALSE(vazute.empty());
    for (const auto& [scriitor, numere] : vazute) {
        SCOPED_TRACE(scriitor);
        for (std::size_t i = 1; i < numere.size(); ++i) EXPECT_EQ(numere[i], numere[i - 1] + 1);
    }
    std::size_t pastrate = 0;
    for (const auto& [scriitor, numere] : vazute) pastrate += numere.size();
    EXPECT_GT(pastrate, static_cast<std::size_t>(kLimita / 120));
}

TEST(JurnalFisierTest, UnDosarCareNuPrimesteJurnalulNuOpresteNimic) {
    DosarTemporar dosar;
    ScrieFisier(dosar.Fisier("fisier"), "nu e un dosar");
    JurnalFisier jurnal(Utf8InUtf16(dosar.Fisier("fisier")), kLimitaJurnal);
    EXPECT_FALSE(jurnal.Scriibil());
    jurnal.Scrie(Eveniment("a", 1));
    EXPECT_EQ(CitesteFisier(dosar.Fisier("fisier")), "nu e un dosar");
}

}  // namespace
}  // namespace lansator::teste
