/*
 * Drives the launcher's shared state record through its publishing calls and through runs that
 * begin and end, then checks what the window shows. CopiazaStareaAfisata is the step in between:
 * it takes the record's value into the fixture's window, and the expectations read that copy.
 * Other tests use the same fixture for the wake-up message, the lookup of config.exe, the stages
 * in which the game can be started, the life of a temporary message, and starting and pausing runs
 * through Sincronizari. The record is common to the tests, so it is reset before and after each
 * one.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>

#include "aplicatie/ConfigurareRulare.h"
#include "aplicatie/Sincronizari.h"
#include "aplicatie/MediuAplicatie.h"
#include "aplicatie/Proces.h"
#include "aplicatie/StareFereastra.h"
#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "interfata/ResurseGrafice.h"
#include "transport/winhttp/Utf8InUtf16.h"

namespace lansator::teste {
namespace {

class StareFereastraTest : public ::testing::Test {
protected:
    // The reset comes first and the address is taken afterwards, so the window points at the
    // record as the reset left it.
    void SetUp() override {
        ReseteazaStareaLansatorului();
        fereastra.stare = &StareaDeTest();
    }
    // Runs after a failed ASSERT too, so a run left open by one test does not reach the next.
    void TearDown() override { ReseteazaStareaLansatorului(); }

    // Reads the record itself, for the tests that never copy it into the window.
    static InstantaneuStare Copie() { return StareaDeTest().Instantaneu(); }
    // A run ended in etapa, with an error text when it is Eroare.
    static void Incheie(Etapa etapa) {
        StareLansator& stare = StareaDeTest();
        // A run has to begin before it can end. The result then carries etapa straight into the
        // record, even a stage such as Descarcare in which a run is normally still busy.
        stare.Incepe(Etapa::Pregatire);
        RezultatRulare rezultat;
        rezultat.etapa = etapa;
        rezultat.tipEroare = etapa == Etapa::Eroare ? ServerIndisponibil : FaraEroare;
        // The detail holds a code and its arguments, and the text is made from them later: Http
        // with "503" is read back as "HTTP 503".
        if (etapa == Etapa::Eroare) rezultat.detaliu = lansator::Detaliu(lansator::CodDetaliu::Http, {"503"});
        stare.Incheie(rezultat);
    }
    // A run in progress downloading a.pak, facuti of total bytes done.
    static void InDescarcare(std::int64_t facuti, std::int64_t total) {
        // Leaves the record busy, since nothing ends the run. The percentage comes from the two
        // counts: 55 of 100 gives 55.
        StareLansator& stare = StareaDeTest();
        stare.Incepe(Etapa::Pregatire);
        Progres progres;
        progres.faza = FazaProgres::Descarcare;
        progres.element = "a.pak";
        progres.octetiFacuti = facuti;
        progres.octetiTotal = total;
        stare.LaProgres(Etapa::Descarcare, progres);
    }
    StareFereastra fereastra;
};

// The window's copy is the record's whole value, taken at once.
TEST_F(StareFereastraTest, CopiaIaIntreagaValoareaRecordului) {
    StareLansator& stare = StareaDeTest();
    stare.PublicaStarea(true, 7, {CanalServer{"CH1", 0.5f}});
    stare.PublicaNoutatile({Stire{"1 mai", "Titlu", "Text", "May 1", "Title", "Body"}});
    // More bytes done than the total: 1300 of 1000 must be held at 100 and not shown as 130.
    InDescarcare(1300, 1000);
    stare.ArataPauza(true);
    CopiazaStareaAfisata(fereastra);
    EXPECT_EQ(fereastra.afisata.procent, 100);
    EXPECT_EQ(fereastra.afisata.etapa, Etapa::Descarcare);
    EXPECT_EQ(fereastra.afisata.elementCurent, "a.pak");
    EXPECT_EQ(fereastra.afisata.inPauza, 1);
    EXPECT_EQ(fereastra.afisata.ocupat, 1);
    EXPECT_EQ(fereastra.afisata.jucatori, 7);
    ASSERT_EQ(fereastra.afisata.canale.size(), 1u);
    EXPECT_EQ(fereastra.afisata.canale[0].nume, "CH1");
    ASSERT_EQ(fereastra.afisata.noutati.size(), 1u);
    EXPECT_EQ(fereastra.afisata.noutati[0].titlu_en, "Title");

    fereastra.afisata.limba = 1;
    fereastra.afisata.butonSubCursor = Joaca;
    // The helper begins another run and ends it, so the pause shown above has to be gone
    // afterwards.
    Incheie(Etapa::Eroare);
    CopiazaStareaAfisata(fereastra);
    EXPECT_EQ(fereastra.afisata.etapa, Etapa::Eroare);
    EXPECT_EQ(fereastra.afisata.textEroare, "HTTP 503");
    EXPECT_EQ(fereastra.afisata.inPauza, 0);
    EXPECT_EQ(fereastra.afisata.limba, 1) << "the window's own fields stay";
    EXPECT_EQ(fereastra.afisata.butonSubCursor, Joaca);
}

// Every change of the record posts one wake-up to the window, however many come before the
// window takes it; the copy lets the next change post again.
TEST_F(StareFereastraTest, SchimbarileTrezescFereastraOData) {
    // A message-only window is never displayed, but messages posted to it wait in this thread's
    // queue, where the test can count them.
    const HWND fereastraTest = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(fereastraTest, nullptr);
    // Counting also removes the messages, so a second call sees only what was posted since the
    // first.
    const auto Mesaje = [fereastraTest] {
        int numar = 0;
        MSG mesaj;
        while (PeekMessageW(&mesaj, fereastraTest, kMesajStareSchimbata, kMesajStareSchimbata, PM_REMOVE)) ++numar;
        return numar;
    };
    TrezesteFereastraLaSchimbari(StareaDeTest(), fereastraTest, fereastra);
    EXPECT_EQ(Mesaje(), 0);
    StareaDeTest().Incepe(Etapa::Pregatire);
    StareaDeTest().LaEtapa(Etapa::Conectare);
    StareaDeTest().PublicaStarea(true, 1, {});
    EXPECT_EQ(Mesaje(), 1);
    EXPECT_EQ(Mesaje(), 0) << "nothing more until the window copies";
    CopiazaStareaAfisata(fereastra);
    EXPECT_EQ(fereastra.afisata.etapa, Etapa::Conectare);
    StareaDeTest().LaEtapa(Etapa::Verificare);
    EXPECT_EQ(Mesaje(), 1);
    // The record outlives this window, so its callback is emptied before the handle is destroyed;
    // otherwise a later change would still post to it.
    StareaDeTest().LaSchimbare({});
    DestroyWindow(fereastraTest);
}

// Settings lights up as soon as a run that ended well installed config.exe, without a restart.
TEST_F(StareFereastraTest, ConfigurareaEsteCautataDinNouDupaOActualizareReusita) {
    DosarTemporar dosar;
    // The folder is a global, put back at the end of the test. The loop uses only EXPECT, which
    // goes on after a failure; an ASSERT there would leave the test early and skip the restore.
    const std::wstring dosarAnterior = dosarLansatorW;
    dosarLansatorW = Utf8InUtf16(dosar.Cale());
    // The steps share one record and depend on their order. The file appears in the second step
    // but areConfig stays 0 until Gata looks for it; it is deleted in the fourth, yet the 1 stays
    // until the next Gata turns it to 0.
    const struct {
        const char* nume;
        bool configInstalat;
        Etapa etapa;
        std::uint8_t areConfig;
    } pasi[] = {
        {"descarcare, config.exe lipseste", false, Etapa::Descarcare, 0},
        {"config.exe tocmai pus, inca in descarcare", true, Etapa::Descarcare, 0},
        {"gata de joc", true, Etapa::Gata, 1},
        {"fara conexiune nu schimba nimic", false, Etapa::FaraConexiune, 1},
        {"o noua rulare gata, config.exe sters", false, Etapa::Gata, 0},
        {"eroare nu schimba nimic", true, Etapa::Eroare, 0},
    };
    for (const auto& pas : pasi) {
        SCOPED_TRACE(pas.nume);
        if (pas.configInstalat)
            ScrieFisier(dosar.Fisier("config.exe"), "configurare");
        else
            std::remove(dosar.Fisier("config.exe").c_str());
        Incheie(pas.etapa);
        CopiazaStareaAfisata(fereastra);
        EXPECT_EQ(fereastra.afisata.areConfig, pas.areConfig);
    }
    dosarLansatorW = dosarAnterior;
}

TEST_F(StareFereastraTest, JocDisponibilDoarInEtapeleDeSfarsit) {
    // Every stage, and numbers on both sides of the list that a bad write could leave.
    const struct {
        Etapa etapa;
        bool disponibil;
    } cazuri[] = {
        {static_cast<Etapa>(-2), false},   {static_cast<Etapa>(-1), false}, {Etapa::Pregatire, false},
        {Etapa::Conectare, false},         {Etapa::Verificare, false},      {Etapa::Reparare, false},
        {Etapa::Descarcare, false},        {Etapa::DescarcareLansator, false}, {Etapa::Gata, true},
        {Etapa::FaraConexiune, true},      {Etapa::JocPornit, true},        {Etapa::Eroare, true},
        {static_cast<Etapa>(10), false},   {static_cast<Etapa>(11), false}, {static_cast<Etapa>(12), false},
    };
    // A test such as "Gata or later" would not do for JocDisponibil, because it would also accept
    // 10, 11 and 12.
    for (const auto& caz : cazuri) {
        StareAfisata stare;
        stare.etapa = caz.etapa;
        EXPECT_EQ(JocDisponibil(stare), caz.disponibil) << CodEtapa(caz.etapa);
    }
}

// A fake clock with the signature of GetTickCount, so it can take the place of citesteTick; time
// moves when a test writes tickFals.
DWORD tickFals = 0;
DWORD WINAPI TickFals() { return tickFals; }

TEST_F(StareFereastraTest, MesajulExpiraDupa6000msSiPesteTrecereaLaZero) {
    struct Caz {
        DWORD inceput, scurs;
        bool vizibil;
    };
    const Caz cazuri[] = {
        {1000, 0, true},          {1000, 6000, true},       {1000, 6001, false},
        {0xFFFFF000u, 6000, true}, {0xFFFFF000u, 6001, false}, {0xFFFFFFFFu, 1, true},
        {0xFFFFE000u, 4096, true},  // reaches zero itself
    };
    citesteTick = TickFals;
    for (const Caz& caz : cazuri) {
        tickFals = caz.inceput;
        AfiseazaMesaj(fereastra, 38);
        // The DWORD sum wraps like the real counter: 0xFFFFF000 + 6000 gives 1904. Unsigned
        // subtraction of the start gives 6000 again, so the message is still visible, and one tick
        // later it is not.
        tickFals = caz.inceput + caz.scurs;
        CopiazaStareaAfisata(fereastra);
        EXPECT_EQ(fereastra.afisata.mesajTemporar, caz.vizibil ? 38 : -1) << caz.inceput << " + " << caz.scurs;
        fereastra.afisata.mesajTemporar = -1;
    }
}

// The record is already busy when Porneste is called. A refused start that still wrote its own
// first stage or cleared the progress would show up in these values.
TEST_F(StareFereastraTest, OPornireInTimpulUneiRulariNuSchimbaNimic) {
    InDescarcare(55, 100);
    DosarTemporar dosar;
    Sincronizari sincronizari(StareaDeTest(), ConfigurareaDeTest(), dosar.Cale(), dosar.Fisier("Lansator.exe"),
                              teste::DiscSimplu());
    sincronizari.Porneste(ModRulare::Reparare);
    const InstantaneuStare stare = Copie();
    EXPECT_EQ(stare.ocupat, 1);
    EXPECT_EQ(stare.etapa, Etapa::Descarcare);
    EXPECT_EQ(stare.procent, 55);
    EXPECT_EQ(stare.progresNedeterminat, 0);
    EXPECT_EQ(stare.elementCurent, "a.pak");
    EXPECT_FALSE(sincronizari.InPauza()) << "no run was started";
}

TEST_F(StareFereastraTest, ORulareNouaPornesteFaraPauza) {
    DosarTemporar dosar;
    std::string eroare;
    ConfigurareRulare configurare = ConfigurareaDeTest();
    // Port 1 on the loopback address normally has no listener, so the run fails on its own without
    // reaching an outside host.
    ASSERT_TRUE(RedirectioneazaActualizarea(configurare, "http://127.0.0.1:1/date", "", eroare)) << eroare;
    Sincronizari sincronizari(StareaDeTest(), configurare, dosar.Cale(), dosar.Fisier("Lansator.exe"),
                              teste::DiscSimplu());
    // The second round matters most: the pause switched on in the first must not be carried into
    // the next start.
    for (int rulare = 0; rulare < 2; ++rulare) {
        sincronizari.Porneste(ModRulare::Actualizare);
        EXPECT_FALSE(sincronizari.InPauza());
        sincronizari.ComutaPauza();
        // The record is read only after the run has ended; before that the expectations would race
        // with it.
        ASSERT_TRUE(AsteaptaSfarsitulRularii());
        const InstantaneuStare stare = Copie();
        // Nothing installed and the host refuses: error of kind 1 with the transport's text.
        EXPECT_EQ(stare.etapa, Etapa::Eroare);
        EXPECT_EQ(stare.tipEroare, ServerIndisponibil);
        EXPECT_NE(stare.textEroare.find("127.0.0.1"), std::string::npos) << stare.textEroare;
        EXPECT_EQ(stare.inPauza, 0) << "an ended run shows no pause";
    }
}

}  // namespace
}  // namespace lansator::teste
