// Pause and resume of a whole worker run in this process, against the fault server: the run
// stops where the pause protocol says and every byte reaches the game folder once.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ServereHttp.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/VersiuniPublicate.h"
#include "aplicatie/MediuAplicatie.h"

namespace lansator::teste {
namespace {

class PauzaTest : public LucratorInProces {
protected:
    // Polls the record until cerinta holds; false after a minute.
    template <typename Cerinta>
    bool AsteaptaStarea(Cerinta cerinta) const {
        for (int i = 0; i < 6000; ++i) {
            if (cerinta(Copie())) return true;
            Sleep(10);
        }
        return false;
    }
};

TEST_F(PauzaTest, InTimpulDescarcariiSeReiaDeLaPrimulOctetNelivrat) {
    const std::string continut = ContinutDeTest(300000, 21);
    PublicaVersiune(server_.cale, "1", {{"data/mare.pak", continut, "", ""}});
    const std::string cale = CaleServer("data/mare.pak");
    AdaugaComportament(cale, "opreste=100000&asteapta=60");

    Porneste();
    ASSERT_TRUE(AsteaptaStarea([](const InstantaneuStare& s) { return s.etapa == Etapa::Descarcare && s.octetiFacuti == 100000; }));
    sincronizari_->ComutaPauza();
    ElibereazaOprirea(cale);  // the rest arrives while paused and is dropped
    Sleep(300);
    InstantaneuStare stare = Copie();
    EXPECT_EQ(stare.ocupat, 1);
    EXPECT_EQ(stare.etapa, Etapa::Descarcare);
    EXPECT_EQ(stare.octetiFacuti, 100000);
    EXPECT_EQ(CereriPrimite(cale).size(), 1u);

    sincronizari_->ComutaPauza();
    ASSERT_TRUE(AsteaptaSfarsitulRularii());
    stare = Copie();
    EXPECT_EQ(stare.etapa, Etapa::Gata) << stare.textEroare;
    EXPECT_TRUE(CitesteFisier(joc_.Fisier("data/mare.pak")) == continut);
    const std::vector<CerereInregistrata> cereri = CereriPrimite(cale);
    ASSERT_EQ(cereri.size(), 2u);
    EXPECT_FALSE(AreAntet(cereri[0], "Range"));
    EXPECT_EQ(ValoareAntet(cereri[1], "Range"), "bytes=100000-");
}

TEST_F(PauzaTest, InTimpulVerificariiOpresteLucratorulPanaLaReluare) {
    std::vector<FisierVersiune> fisiere;
    for (unsigned i = 0; i < 4; ++i) fisiere.push_back({"data/f" + std::to_string(i), ContinutDeTest(50000, i), "", ""});
    PublicaVersiune(server_.cale, "1", fisiere);
    for (const FisierVersiune& fisier : fisiere) ScrieFisier(joc_.Fisier(fisier.cale), fisier.continut);
    // The manifest stalls, so the pause is in place before verification starts.
    const std::string caleManifest = CaleServer("manifest.json");
    AdaugaComportament(caleManifest, "opreste=10&asteapta=60");

    Porneste();
    for (int i = 0; i < 6000 && CereriPrimite(caleManifest).empty(); ++i) Sleep(10);
    sincronizari_->ComutaPauza();
    ElibereazaOprirea(caleManifest);  // the manifest itself is never paused
    ASSERT_TRUE(AsteaptaStarea([](const InstantaneuStare& s) { return s.etapa == Etapa::Verificare; }));
    const InstantaneuStare laPauza = Copie();
    Sleep(300);
    InstantaneuStare stare = Copie();
    EXPECT_EQ(stare.ocupat, 1);
    EXPECT_EQ(stare.etapa, Etapa::Verificare);
    EXPECT_EQ(stare.fisierCurent, laPauza.fisierCurent);
    EXPECT_LT(stare.fisierCurent, 4);

    sincronizari_->ComutaPauza();
    ASSERT_TRUE(AsteaptaSfarsitulRularii());
    stare = Copie();
    EXPECT_EQ(stare.etapa, Etapa::Gata) << stare.textEroare;
    for (const FisierVersiune& fisier : fisiere) EXPECT_TRUE(CereriPrimite(CaleServer(fisier.cale)).empty());
}

}  // namespace
}  // namespace lansator::teste
