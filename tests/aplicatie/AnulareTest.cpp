// A cancel of a whole worker run in this process while the host has gone silent: the run ends at
// once, reports itself cancelled, and the next run continues from what the first one kept.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "ServereHttp.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/VersiuniPublicate.h"
#include "comun/ControlRulare.h"

namespace lansator::teste {
namespace {

struct CazAnulare {
    const char* nume;
    const char* comportament;  // of the fault server, on the game file's first request
    long long octetiInainte;   // that reach the side file before the host goes silent
};

void PrintTo(const CazAnulare& caz, std::ostream* iesire) { *iesire << caz.nume; }

class AnulareTest : public LucratorInProces, public ::testing::WithParamInterface<CazAnulare> {};

TEST_P(AnulareTest, OGazdaTacutaNuTineRulareaSiFisierulLateralRamane) {
    const CazAnulare& caz = GetParam();
    const std::string continut = ContinutDeTest(300000, 7);
    PublicaVersiune(server_.cale, "1", {{"data/mare.pak", continut, "", ""}});
    const std::string cale = CaleServer("data/mare.pak");
    const std::string lateral = joc_.Fisier("data/mare.pak") + ".tmp";
    AdaugaComportament(cale, caz.comportament);

    Porneste();
    for (int i = 0; i < 6000; ++i) {
        const InstantaneuStare s = Copie();
        if (!CereriPrimite(cale).empty() && s.etapa == Etapa::Descarcare && s.octetiFacuti == caz.octetiInainte) break;
        Sleep(10);
    }
    ASSERT_EQ(CereriPrimite(cale).size(), 1u);
    Sleep(200);  // into the wait for the host
    // The host would stay silent for 60 s and the receive time-out is 20 s.
    const bool oprit = sincronizari_->Opreste(std::chrono::seconds(10));
    ElibereazaOprirea(cale);
    ASSERT_TRUE(oprit);

    const auto rezultat = stare_.UltimulRezultat();
    ASSERT_TRUE(rezultat.has_value());
    EXPECT_TRUE(rezultat->anulata);
    EXPECT_EQ(rezultat->detaliu, lansator::Detaliu(lansator::CodDetaliu::Anulat));
    EXPECT_EQ(rezultat->TextEroare(), kTextAnulat);
    EXPECT_FALSE(ExistaFisier(joc_.Fisier("data/mare.pak")));
    if (caz.octetiInainte > 0) {
        EXPECT_EQ(CitesteFisier(lateral), continut.substr(0, caz.octetiInainte));
    }

    Porneste();
    ASSERT_TRUE(AsteaptaSfarsitulRularii());
    EXPECT_EQ(Copie().etapa, Etapa::Gata) << Copie().textEroare;
    EXPECT_TRUE(CitesteFisier(joc_.Fisier("data/mare.pak")) == continut);
    const std::vector<CerereInregistrata> cereri = CereriPrimite(cale);
    ASSERT_EQ(cereri.size(), 2u);
    EXPECT_EQ(ValoareAntet(cereri[1], "Range"),
              caz.octetiInainte > 0 ? "bytes=" + std::to_string(caz.octetiInainte) + "-" : std::string());
}

INSTANTIATE_TEST_SUITE_P(, AnulareTest,
                         ::testing::Values(CazAnulare{"InCorp", "opreste=100000&asteapta=60", 100000},
                                           CazAnulare{"InainteDeAntete", "opresteAntete=1&asteapta=60", 0}),
                         [](const ::testing::TestParamInfo<CazAnulare>& caz) { return std::string(caz.param.nume); });

}  // namespace
}  // namespace lansator::teste
