// The manifest body's size cap: a longer body is refused like an unreadable manifest, before
// its signature is fetched, and the game folder stays as it was.
#include <gtest/gtest.h>

#include <string>

#include "ConfigurareLansator.h"
#include "ServereHttp.h"
#include "ajutor/DiscSimplu.h"
#include "ajutor/VersiuniPublicate.h"
#include "aplicatie/ConfigurareRulare.h"
#include "aplicatie/MediuAplicatie.h"
#include "stare/StareLocala.h"

namespace lansator::teste {
namespace {

class ManifestMareTest : public LucratorInProces {
protected:
    void SetUp() override {
        LucratorInProces::SetUp();
        PublicaVersiune(server_.cale, "1", {{"Tavorin2.exe", ContinutDeTest(3000, 51), "", ""}});
        // Measured from the published file, so the rows can set the limit to exactly this size or
        // one byte less whatever the manifest's length.
        marimeManifest_ = static_cast<long long>(CitesteFisier(server_.cale + "\\manifest.json").size());
    }

    InstantaneuStare Ruleaza() {
        Porneste();
        EXPECT_TRUE(AsteaptaSfarsitulRularii());
        return Copie();
    }

    long long marimeManifest_ = 0;
};

TEST_F(ManifestMareTest, UnCorpPesteLimitaEsteRefuzatSiDosarulRamaneNeatins) {
    ASSERT_EQ(kMarimeMaximaManifest, 64LL << 20) << "the build's default";
    // 72 MiB of extra bytes exceed the 64 MiB default by themselves, whatever the size of the
    // manifest in front of them.
    const long long nesfarsit = (64LL << 20) + (8LL << 20);  // past the default cap
    const struct {
        const char* nume;
        long long limita;   // 0: the build's own
        long long adaos;    // bytes the host sends after the manifest
        bool complet;       // the installation is known complete
        Etapa etapa;
    } cazuri[] = {
        {"exact la limita", marimeManifest_, 0, false, Etapa::Gata},
        {"un octet peste", marimeManifest_ - 1, 0, false, Etapa::Eroare},
        {"un octet peste, instalare completa", marimeManifest_ - 1, 0, true, Etapa::FaraConexiune},
        {"corp fara sfarsit, limita implicita", 0, nesfarsit, false, Etapa::Eroare},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        const std::string cale = CaleServer("manifest.json");
        if (caz.adaos > 0) AdaugaComportament(cale, "corp=" + std::to_string(caz.adaos));
        StareLocala locala;
        locala.versiune = "0";
        // Decides how a refusal ends: Eroare when the installation is incomplete, FaraConexiune
        // when it is known complete.
        locala.complet = caz.complet;
        std::string eroare;
        // Saving writes into the game folder, so it must come before the snapshot below, or the
        // folder would seem changed by the run.
        ASSERT_TRUE(SalveazaStare(teste::DiscSimplu(), joc_.Cale(), locala, eroare)) << eroare;
        const auto inainte = ContinutDosar(joc_.Cale());

        // Clears the previous row's outcome, so the stage read after the run belongs to this row.
        ReseteazaStareaLansatorului();
        if (caz.limita > 0) configurare_.marimeMaximaManifest = caz.limita;
        // The host's request lists grow from row to row, so the checks compare growth against
        // these counts, not totals.
        const auto cereriInainte = CereriPrimite(cale).size();
        const auto semnaturiInainte = CereriPrimite(CaleServer("manifest.json.sig")).size();
        const InstantaneuStare stare = Ruleaza();
        // Put back straight after the run, so a row with limita 0 meets the build's default and
        // not the limit of the row before it.
        configurare_.marimeMaximaManifest = kMarimeMaximaManifest;
        EXPECT_EQ(stare.etapa, caz.etapa) << stare.textEroare;
        if (caz.etapa == Etapa::Gata) {
            EXPECT_EQ(CitesteFisier(joc_.Fisier("Tavorin2.exe")), ContinutDeTest(3000, 51));
            // The checks below describe a refusal; an accepted manifest goes on to install the
            // file, which changes the folder.
            continue;
        }
        // The message must name the limit in force, which for a row with limita 0 is the default.
        const long long limita = caz.limita > 0 ? caz.limita : kMarimeMaximaManifest;
        if (caz.etapa == Etapa::Eroare) {
            EXPECT_EQ(stare.textEroare, "manifest ilizibil: corpul depaseste " + std::to_string(limita) + " octeti");
        }
        EXPECT_TRUE(ContinutDosar(joc_.Cale()) == inainte) << "the game folder changed";
        EXPECT_EQ(CereriPrimite(CaleServer("manifest.json.sig")).size(), semnaturiInainte) << "the signature was fetched";
        // Exactly one more request: a body over the limit is not asked for again.
        EXPECT_EQ(CereriPrimite(cale).size(), cereriInainte + 1);
    }
}

}  // namespace
}  // namespace lansator::teste
