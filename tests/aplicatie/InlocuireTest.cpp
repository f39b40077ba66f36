// A game file that cannot be replaced for a reason administrator rights would not cure: the
// player's read-only mark, or another program holding it. Under Wine, which runs everything as
// administrator, replaces read-only files and files in use alike; what Windows refuses is shown
// through a seam in tests/descarcare/RefuzInlocuireTest.cpp.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <thread>
#include <vector>

#include "aplicatie/MediuAplicatie.h"
#include "ajutor/DiscSimplu.h"
#include "ajutor/VersiuniPublicate.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/JurnalInregistrat.h"
#include "platforma/ManerWindows.h"
#include "disc/Disc.h"
#include "transport/winhttp/Utf8InUtf16.h"

namespace lansator::teste {
namespace {

DWORD Atribute(const std::string& cale) { return GetFileAttributesW(Utf8InUtf16(cale).c_str()); }

class InlocuireInProces : public LucratorInProces {};

TEST_F(InlocuireInProces, UnFisierDoarCitireAlJoculuiEsteInlocuitFaraElevareSiIsiPastreazaSemnul) {
    const std::string continut = ContinutDeTest(3000, 7);
    PublicaVersiune(server_.cale, "1", {{"config.exe", continut, "", ""}});
    const std::string tinta = joc_.Fisier("config.exe");
    ScrieFisier(tinta, "vechiul config.exe");
    ASSERT_TRUE(SetFileAttributesW(Utf8InUtf16(tinta).c_str(), FILE_ATTRIBUTE_READONLY));
    Porneste();
    ASSERT_TRUE(AsteaptaSfarsitulRularii());
    const InstantaneuStare stare = Copie();
    EXPECT_EQ(stare.etapa, Etapa::Gata) << stare.textEroare;
    EXPECT_FALSE(stare_.PreiaCerereaDeElevare());
    EXPECT_TRUE(CitesteFisier(tinta) == continut);
    EXPECT_NE(Atribute(tinta) & FILE_ATTRIBUTE_READONLY, 0u);
    const std::vector<std::string> linii = jurnalDisc_.Evenimente();
    EXPECT_NE(std::find(linii.begin(), linii.end(), "config.exe: fisier doar-citire; scot atributul pentru inlocuire"),
              linii.end());
    SetFileAttributesW(Utf8InUtf16(tinta).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(InlocuireInProces, UnFisierTinutDeAltProgramEsteNumitSiNuCereElevare) {
    PublicaVersiune(server_.cale, "1", {{"config.exe", ContinutDeTest(3000, 8), "", ""}});
    const std::string tinta = joc_.Fisier("config.exe");
    ScrieFisier(tinta, "vechiul config.exe");
    {
        // Held the way a running program holds its image: no write or delete sharing.
        const ManerWindows tinut(CreateFileW(Utf8InUtf16(tinta).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(tinut.Valid());
        const ProbaInlocuire proba = teste::DiscSimplu().ProbeazaTinta(tinta);
        EXPECT_EQ(proba.cauzaDeschiderii, EBUSY);
        EXPECT_FALSE(proba.doarCitire);
        Porneste();
        ASSERT_TRUE(AsteaptaSfarsitulRularii());
    }
    const InstantaneuStare stare = Copie();
    EXPECT_EQ(stare.etapa, Etapa::Eroare);
    EXPECT_FALSE(stare_.PreiaCerereaDeElevare());
    EXPECT_EQ(stare.detaliuEroare.intrare, "config.exe");
    // Wine's Restart Manager lists no holders: the program goes unnamed there.
    EXPECT_EQ(stare.detaliuEroare.cod, CodDetaliu::FolositDeAltProgram) << stare.textEroare;
    EXPECT_EQ(CitesteFisier(tinta), "vechiul config.exe");
}

// The program lets the file go about a second after the run began to wait for it: the run then
// replaces it and ends complete.
TEST_F(InlocuireInProces, UnFisierTinutEsteAsteptatSiInlocuitCandEsteEliberat) {
    const std::string continut = ContinutDeTest(3000, 9);
    PublicaVersiune(server_.cale, "1", {{"config.exe", continut, "", ""}});
    const std::string tinta = joc_.Fisier("config.exe");
    ScrieFisier(tinta, "vechiul config.exe");
    const std::string asteptare = "config.exe: astept sa fie eliberat (folosit de alt program)";
    const auto asteapta = [&] {
        const std::vector<std::string> linii = jurnalDisc_.Evenimente();
        return std::find(linii.begin(), linii.end(), asteptare) != linii.end();
    };
    ManerWindows tinut(CreateFileW(Utf8InUtf16(tinta).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(tinut.Valid());
    std::thread altProgram([&] {
        for (int i = 0; i < 6000 && !asteapta(); ++i) Sleep(10);
        Sleep(1000);
        tinut = ManerWindows();
    });
    Porneste();
    const bool terminata = AsteaptaSfarsitulRularii();
    altProgram.join();
    ASSERT_TRUE(terminata);
    const InstantaneuStare stare = Copie();
    EXPECT_EQ(stare.etapa, Etapa::Gata) << stare.textEroare;
    EXPECT_TRUE(asteapta());
    EXPECT_FALSE(stare_.PreiaCerereaDeElevare());
    EXPECT_TRUE(CitesteFisier(tinta) == continut);
}

}  // namespace
}  // namespace lansator::teste
