// The signed manifest: which manifests the worker accepts, and that a refused one changes
// nothing in the game folder. The worker runs in this process against the plain-HTTP test host.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ServereHttp.h"
#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/VersiuniPublicate.h"
#include "aplicatie/ConfigurareRulare.h"
#include "aplicatie/ManifestSemnat.h"
#include "aplicatie/MediuAplicatie.h"
#include "aplicatie/SemnareCng.h"
#include "disc/CaiLocale.h"
#include "manifest/NumarManifest.h"
#include "stare/StareLocala.h"

namespace lansator::teste {
namespace {

// The tests of ManifestAcceptat sign and check these exact bytes. The text goes straight to the
// function, so no release has to be published for it.
const std::string kManifest = "{\"versiune\": \"1\", \"fisiere\": []}";

// Calls ManifestAcceptat directly with a chosen reply host, which lets the cases cover answers
// over HTTPS. The worker tests further down reach their server over plain HTTP.
class ManifestAcceptatTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReseteazaStareaLansatorului();
        configurare_ = ConfigurareaDeTest();
        std::string eroare;
        // The host is given in mixed case while the replies below name it in lower case, so the
        // case where unsigned HTTPS is accepted passes only if letter case does not matter.
        ASSERT_TRUE(RedirectioneazaActualizarea(configurare_, "https://Actualizare.test/date", "203.0.113.7", eroare))
            << eroare;
    }

    ConfigurareRulare configurare_;

    // These are ready before SetUp runs, and GoogleTest builds a new fixture for each test. Each
    // private key signs the same text, so the two signatures differ only in whose key made them.
    const std::string cheie_ = FisierSemnaturi("cheie.hex");
    const std::string alta_ = FisierSemnaturi("alta-cheie.hex");
    const std::string semnat_ = SemneazaCuCng(FisierSemnaturi("privata.hex"), kManifest);
    const std::string semnatAlta_ = SemneazaCuCng(FisierSemnaturi("alta-privata.hex"), kManifest);
};

TEST_F(ManifestAcceptatTest, CereOSemnaturaDeLaOCheieIncorporataSauHttpsDeLaGazdaCandEPermis) {
    // Checked first because a malformed key or an empty signature would let the refusal cases
    // below pass for an unrelated reason.
    ASSERT_EQ(cheie_.size(), 130u);
    ASSERT_FALSE(semnat_.empty());
    ASSERT_FALSE(semnatAlta_.empty());
    // Where the manifest came from: the configured host over HTTPS, the fallback address over
    // plain HTTP, and an unrelated host over HTTPS.
    const GazdaRezerva gazdaHttps{"actualizare.test", true}, rezerva{"203.0.113.7", false},
        altaHttps{"alta.test", true};
    std::string unOctetSchimbat = kManifest;
    // The length stays the same and one byte differs, which is enough for the original signature
    // to stop matching.
    unOctetSchimbat[15] = '2';
    struct Caz {
        const char* nume;
        std::vector<std::string> chei;
        bool nesemnatHttps;
        std::string manifest;
        std::optional<std::string> semnatura;
        GazdaRezerva raspuns;
        const char* eroare;  // null: accepted
    };
    // The two refusals stay distinct: the first means no signature came, the second that one came
    // but fits none of the embedded keys.
    const char* nesemnat = "manifest nesemnat";
    const char* gresita = "semnatura manifestului nu se potriveste";
    // A signature that fits any embedded key is enough, whichever host answered. Without a
    // signature, three things must hold together: the setting allows it, the reply came over
    // HTTPS, and it came from the configured host. A signature that is present but wrong is
    // refused even then, as the last case shows, so the setting excuses a missing signature and
    // not a bad one.
    const Caz cazuri[] = {
        {"semnat, prin rezerva", {cheie_}, false, kManifest, semnat_, rezerva, nullptr},
        {"semnat, prin https", {cheie_}, false, kManifest, semnat_, gazdaHttps, nullptr},
        {"un octet schimbat", {cheie_}, false, unOctetSchimbat, semnat_, gazdaHttps, gresita},
        {"alta cheie", {cheie_}, false, kManifest, semnatAlta_, rezerva, gresita},
        {"semnatura trunchiata", {cheie_}, false, kManifest, semnat_.substr(0, semnat_.size() - 1), rezerva, gresita},
        {"semnatura prea lunga", {cheie_}, false, kManifest, semnat_ + '\0', rezerva, gresita},
        {"fara semnatura", {cheie_}, false, kManifest, std::nullopt, rezerva, nesemnat},
        {"rotatie: cheia noua", {cheie_, alta_}, false, kManifest, semnatAlta_, rezerva, nullptr},
        {"rotatie: cheia veche", {cheie_, alta_}, false, kManifest, semnat_, rezerva, nullptr},
        {"cheie scoasa", {alta_}, false, kManifest, semnat_, rezerva, gresita},
        {"nicio cheie", {}, false, kManifest, semnat_, gazdaHttps, gresita},
        {"nesemnat prin https, nepermis", {cheie_}, false, kManifest, std::nullopt, gazdaHttps, nesemnat},
        {"nesemnat prin https, permis", {cheie_}, true, kManifest, std::nullopt, gazdaHttps, nullptr},
        {"nesemnat prin https, permis, fara chei", {}, true, kManifest, std::nullopt, gazdaHttps, nullptr},
        {"nesemnat prin rezerva, permis", {cheie_}, true, kManifest, std::nullopt, rezerva, nesemnat},
        {"nesemnat prin https de la alta gazda", {cheie_}, true, kManifest, std::nullopt, altaHttps, nesemnat},
        {"semnatura gresita prin https, permis", {cheie_}, true, kManifest, semnatAlta_, gazdaHttps, gresita},
    };
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        // Only the keys and the unsigned-HTTPS setting change per case; the redirected address
        // from SetUp has to stay, since the host comparison depends on it.
        configurare_.cheiPublice = caz.chei;
        configurare_.acceptaNesemnatHttps = caz.nesemnatHttps;
        lansator::DetaliuEroare eroare;
        const bool acceptat =
            ManifestAcceptat(configurare_, caz.manifest, caz.semnatura ? &*caz.semnatura : nullptr, caz.raspuns, eroare);
        EXPECT_EQ(acceptat, caz.eroare == nullptr);
        // An accepted manifest must also leave the error detail empty, which is why each case
        // starts with a new one.
        EXPECT_EQ(lansator::TextDetaliu(eroare), caz.eroare == nullptr ? "" : caz.eroare);
    }
}

// Runs the whole worker against a published release, so these tests also see what a refusal does
// to the game folder and which files are requested.
class LucratorManifestSemnatTest : public LucratorInProces {
protected:
    void SetUp() override {
        LucratorInProces::SetUp();
        PublicaVersiune(server_.cale, "1", fisiere_);
        // Read back after publishing, so that signing with another key or changing one byte works
        // on exactly what the server hands out.
        manifest_ = CitesteFisier(server_.cale + "\\manifest.json");
    }

    // Starts a run, waits for it to end and returns a copy of the resulting state. A timeout is
    // reported as a failure but still returns the copy. A test that runs more than once calls
    // ReseteazaStareaLansatorului before each run, so the copy shows that run alone.
    InstantaneuStare Ruleaza(bool reparare = false) {
        Porneste(reparare ? ModRulare::Reparare : ModRulare::Actualizare);
        EXPECT_TRUE(AsteaptaSfarsitulRularii());
        return Copie();
    }

    // Replaces the published signature or creates it again after a removal. An empty string leaves
    // a file that exists but holds nothing, which the worker reports as unsigned.
    void Semneaza(const std::string& semnatura) { ScrieFisier(server_.cale + "\\manifest.json.sig", semnatura); }

    // The serial test compares Tavorin2.exe with fisiere_[0], so that entry has to stay first.
    const std::vector<FisierVersiune> fisiere_ = {{"Tavorin2.exe", ContinutDeTest(20000, 31), "", ""},
                                                  {"lib/a.dll", ContinutDeTest(3000, 32), "", ""},
                                                  {"Lansator.exe", ContinutDeTest(5000, 33), "", ""}};
    std::string manifest_;
};

TEST_F(LucratorManifestSemnatTest, OVersiuneSemnataSeSincronizeaza) {
    const InstantaneuStare stare = Ruleaza();
    EXPECT_EQ(stare.etapa, Etapa::Gata) << stare.textEroare;
    for (const FisierVersiune& fisier : fisiere_) {
        // The release's own launcher is expected beside the current one as Lansator.exe.new, while
        // the other files land under their own names.
        const std::string cale = joc_.Fisier(fisier.cale == "Lansator.exe" ? "Lansator.exe.new" : fisier.cale);
        // Comparing inside EXPECT_TRUE keeps thousands of binary bytes out of a failure message;
        // the path is printed instead.
        EXPECT_TRUE(CitesteFisier(cale) == fisier.continut) << fisier.cale;
    }
}

TEST_F(LucratorManifestSemnatTest, UnManifestRefuzatNuSchimbaNimicInDosar) {
    const std::string semnatura = CitesteFisier(server_.cale + "\\manifest.json.sig");
    ASSERT_FALSE(semnatura.empty());
    std::string unOctetSchimbat = manifest_;
    // Turns the first quoted 1 into a quoted 2, so the manifest keeps its length and stays well
    // formed and only the signature can give the change away.
    unOctetSchimbat[unOctetSchimbat.find("\"1\"") + 1] = '2';
    const std::string nesemnat = "manifest nesemnat", gresita = "semnatura manifestului nu se potriveste";
    struct Caz {
        const char* nume;
        // Damages the freshly published release in one way. The lambdas capture locals by
        // reference, so they may run only inside this test.
        std::function<void()> strica;
        std::string eroare;
    };
    const Caz cazuri[] = {
        {"manifest cu un octet schimbat",
         [&] { ScrieFisier(server_.cale + "\\manifest.json", unOctetSchimbat); }, gresita},
        {"semnat cu alta cheie", [&] { Semneaza(SemneazaCuCng(FisierSemnaturi("alta-privata.hex"), manifest_)); },
         gresita},
        {"fara semnatura",
         [&] { std::filesystem::remove(CaleDinUtf8(server_.cale + "\\manifest.json.sig")); }, nesemnat},
        {"semnatura goala", [&] { Semneaza(""); }, nesemnat},
        {"semnatura trunchiata", [&] { Semneaza(semnatura.substr(0, semnatura.size() - 1)); }, gresita},
        {"semnatura prea lunga", [&] { Semneaza(semnatura + '\0'); }, gresita},
    };
    // The same refusal ends differently by situation. With a complete installation an ordinary run
    // ends as FaraConexiune, but an incomplete one, or a requested repair, ends in Eroare because
    // the run cannot do what was asked.
    const struct {
        const char* nume;
        bool complet, reparare;
        Etapa etapa;
    } moduri[] = {
        {"instalare incompleta", false, false, Etapa::Eroare},
        {"instalare completa", true, false, Etapa::FaraConexiune},
        {"instalare completa, reparare", true, true, Etapa::Eroare},
    };
    for (const Caz& caz : cazuri) {
        for (const auto& mod : moduri) {
            SCOPED_TRACE(std::string(caz.nume) + ", " + mod.nume);
            // Publishing again puts back the manifest and signature that the previous case changed
            // or removed, so damage does not add up. It must come before strica, or it would undo
            // it.
            PublicaVersiune(server_.cale, "1", fisiere_);
            caz.strica();
            // The installed file and the recorded version 0 both differ from the release, so a run
            // that went past the refusal would have something to change.
            ScrieFisier(joc_.Fisier("Tavorin2.exe"), "jocul instalat");
            StareLocala locala;
            locala.versiune = "0";
            locala.complet = mod.complet;
            std::string eroare;
            ASSERT_TRUE(SalveazaStare(teste::DiscSimplu(), joc_.Cale(), locala, eroare)) << eroare;
            // Taken after the state file is saved and before the run, so a rewritten state file
            // also counts as a change.
            const auto inainte = ContinutDosar(joc_.Cale());

            ReseteazaStareaLansatorului();
            const InstantaneuStare stare = Ruleaza(mod.reparare);
            EXPECT_EQ(stare.etapa, mod.etapa);
            if (mod.etapa == Etapa::Eroare) {
                EXPECT_EQ(stare.tipEroare, ServerIndisponibil);
                EXPECT_EQ(stare.textEroare, caz.eroare);
            }
            EXPECT_TRUE(ContinutDosar(joc_.Cale()) == inainte) << "the game folder changed";
            // The refusal has to come before any download: not one file of the release may be
            // requested.
            for (const FisierVersiune& fisier : fisiere_)
                EXPECT_TRUE(CereriPrimite(CaleServer(fisier.cale)).empty());
        }
    }
}

TEST_F(LucratorManifestSemnatTest, RotatiaCheilor) {
    const std::string cheie = FisierSemnaturi("cheie.hex"), alta = FisierSemnaturi("alta-cheie.hex");
    const std::string semnatAlta = SemneazaCuCng(FisierSemnaturi("alta-privata.hex"), manifest_);
    // Read before the loop, because Semneaza overwrites the published signature in each case.
    const std::string semnat = CitesteFisier(server_.cale + "\\manifest.json.sig");
    const struct {
        const char* nume;
        std::vector<std::string> chei;
        std::string semnatura;
        bool acceptat;
    } cazuri[] = {
        {"doua chei, semnat cu cea noua", {cheie, alta}, semnatAlta, true},
        {"doua chei, semnat cu cea veche", {cheie, alta}, semnat, true},
        {"cheia veche scoasa", {alta}, semnat, false},
        {"cheia noua inca neincorporata", {cheie}, semnatAlta, false},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        // An accepted case leaves a state file behind. Kept, it would make the check at the end of
        // the loop fail for the refused cases, and a recorded complete installation would end them
        // as FaraConexiune instead of Eroare.
        std::filesystem::remove(CaleDinUtf8(joc_.Fisier("stare_descarcare.json")));
        Semneaza(caz.semnatura);
        configurare_.cheiPublice = caz.chei;
        ReseteazaStareaLansatorului();
        const InstantaneuStare stare = Ruleaza();
        if (caz.acceptat) {
            EXPECT_EQ(stare.etapa, Etapa::Gata) << stare.textEroare;
        } else {
            EXPECT_EQ(stare.etapa, Etapa::Eroare);
            EXPECT_EQ(stare.textEroare, "semnatura manifestului nu se potriveste");
            EXPECT_EQ(stare.detaliuEroare.cod, lansator::CodDetaliu::SemnaturaGresita);
        }
        EXPECT_EQ(ExistaFisier(joc_.Fisier("stare_descarcare.json")), caz.acceptat);
    }
}

TEST_F(LucratorManifestSemnatTest, NesemnatPrinHttpSimpluEsteRefuzatSiCandHttpsNesemnatEPermis) {
    std::filesystem::remove(CaleDinUtf8(server_.cale + "\\manifest.json.sig"));
    // Both values must end the same way: the setting covers HTTPS alone, and this server answers
    // over plain HTTP.
    for (const bool permis : {false, true}) {
        SCOPED_TRACE(permis ? "https nesemnat permis" : "https nesemnat nepermis");
        configurare_.acceptaNesemnatHttps = permis;
        ReseteazaStareaLansatorului();
        const InstantaneuStare stare = Ruleaza();
        EXPECT_EQ(stare.etapa, Etapa::Eroare);
        EXPECT_EQ(stare.textEroare, "manifest nesemnat");
        EXPECT_EQ(stare.detaliuEroare.cod, lansator::CodDetaliu::ManifestNesemnat);
        EXPECT_FALSE(ExistaFisier(joc_.Fisier("Tavorin2.exe")));
    }
}

// With serial 5 recorded, 4 is refused while 5 and 6 are accepted. A published 0 means no serial
// and is refused after 5, yet accepted when none was ever recorded.
TEST_F(LucratorManifestSemnatTest, UnManifestMaiVechiDecatCelAcceptatEsteRefuzat) {
    const char* const stareVeche = R"({"complet": true, "fisiere": [], "versiune": "0"})";
    const struct {
        const char* nume;
        const char* textStare;  // a state file written before serials existed; null: one with numarInregistrat
        std::int64_t numarInregistrat, numarPublicat;
        bool complet, reparare;
        Etapa etapa;
    } cazuri[] = {
        {"mai vechi, instalare completa", nullptr, 5, 4, true, false, Etapa::FaraConexiune},
        {"mai vechi, instalare incompleta", nullptr, 5, 4, false, false, Etapa::Eroare},
        {"mai vechi, reparare", nullptr, 5, 4, true, true, Etapa::Eroare},
        {"fara numar dupa unul vazut", nullptr, 5, 0, false, false, Etapa::Eroare},
        {"acelasi numar", nullptr, 5, 5, false, false, Etapa::Gata},
        {"numar mai mare", nullptr, 5, 6, true, false, Etapa::Gata},
        {"stare veche, manifest cu numar", stareVeche, 0, 3, true, false, Etapa::Gata},
        {"stare veche, manifest fara numar", stareVeche, 0, 0, true, false, Etapa::Gata},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        // An accepted case installs the release and records its serial, so each case starts from
        // an emptied folder.
        std::filesystem::remove_all(CaleDinUtf8(joc_.Cale()));
        ScrieFisier(joc_.Fisier("Lansator.exe"), "lansatorul de acum");
        PublicaVersiune(server_.cale, "1", fisiere_, caz.numarPublicat);
        // The old text already says complet is true, so the table's complet is used only in the
        // other branch.
        if (caz.textStare != nullptr) {
            ScrieFisier(joc_.Fisier("stare_descarcare.json"), caz.textStare);
        } else {
            StareLocala locala;
            locala.versiune = "0";
            locala.complet = caz.complet;
            locala.numarManifest = caz.numarInregistrat;
            std::string eroare;
            ASSERT_TRUE(SalveazaStare(teste::DiscSimplu(), joc_.Cale(), locala, eroare)) << eroare;
        }
        const auto inainte = ContinutDosar(joc_.Cale());

        ReseteazaStareaLansatorului();
        const InstantaneuStare stare = Ruleaza(caz.reparare);
        EXPECT_EQ(stare.etapa, caz.etapa) << stare.textEroare;
        StareLocala dupa;
        // Read back from disk, so the checks cover what the next start would find and not what the
        // run held in memory.
        IncarcaStare(teste::DiscSimplu(), joc_.Cale(), dupa);
        if (caz.etapa == Etapa::Gata) {
            // Kept for the host the launcher is configured with; the serial from before hosts were
            // kept stays as it was.
            const auto gazda = dupa.numerePeGazda.find(GazdaNumarului(configurare_.urlBaza));
            ASSERT_NE(gazda, dupa.numerePeGazda.end());
            EXPECT_EQ(gazda->second.numar, caz.numarPublicat);
            // A SHA-256 digest written in hex has 64 digits.
            EXPECT_EQ(gazda->second.sha256.size(), 64u);
            EXPECT_EQ(dupa.numarManifest, caz.numarInregistrat);
            EXPECT_TRUE(CitesteFisier(joc_.Fisier("Tavorin2.exe")) == fisiere_[0].continut);
            continue;
        }
        if (caz.etapa == Etapa::Eroare) {
            EXPECT_EQ(stare.tipEroare, ServerIndisponibil);
            EXPECT_EQ(stare.textEroare, "manifest mai vechi decat cel instalat");
            EXPECT_EQ(stare.detaliuEroare.cod, lansator::CodDetaliu::ManifestMaiVechi);
        }
        EXPECT_EQ(dupa.numarManifest, caz.numarInregistrat);
        // The refused serial must not be recorded for the host either, so later manifests are
        // still judged against the old one.
        EXPECT_TRUE(dupa.numerePeGazda.empty());
        EXPECT_TRUE(ContinutDosar(joc_.Cale()) == inainte) << "the game folder changed";
        EXPECT_TRUE(CereriPrimite(CaleServer("Tavorin2.exe")).empty());
    }
}

// Checks the refusal in the real console program, run as its own process, through its exit code,
// printed stages and error text.
TEST(ConsolaManifestSemnatTest, ProgramulRefuzaUnManifestNesemnat) {
    const DosarServit server = DosarServitNou();
    PublicaVersiune(server.cale, "1", {{"Tavorin2.exe", ContinutDeTest(1000, 41), "", ""}});
    std::filesystem::remove(CaleDinUtf8(server.cale + "\\manifest.json.sig"));
    DosarTemporar joc;
    const RezultatConsola rezultat = RuleazaConsola(joc.Cale(), "--url-actualizare " + server.url);
    EXPECT_EQ(rezultat.cod, 3) << rezultat.iesire;
    EXPECT_EQ(rezultat.etape, "0 1 9") << rezultat.iesire;
    EXPECT_EQ(rezultat.eroare, "manifest nesemnat") << rezultat.iesire;
    EXPECT_FALSE(ExistaFisier(joc.Fisier("Tavorin2.exe")));
    // No state file may appear, or a later start could take the refused release for one already
    // begun.
    EXPECT_FALSE(ExistaFisier(joc.Fisier("stare_descarcare.json")));
}

}  // namespace
}  // namespace lansator::teste
