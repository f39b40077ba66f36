/*
 * Checks the state record shared between the worker and the window, and the runs that write to it.
 * The worker's side publishes progress into the global stareComuna under BlocareStare, and the
 * window's side takes its own copy through CopiazaStareaAfisata, which also limits values and
 * settles what depends on time or on the disk. Most tests set the record by hand, make one call
 * and compare the result; the last ones go through Sincronizari. As the record is global, the
 * fixture resets it around each test.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>

#include "ajutor/DosarTemporar.h"
#include "aplicatie/ConfigurareRulare.h"
#include "aplicatie/MediuAplicatie.h"
#include "aplicatie/Proces.h"
#include "aplicatie/Sincronizari.h"
#include "aplicatie/StareComuna.h"
#include "aplicatie/StareFereastra.h"
#include "interfata/ResurseGrafice.h"
#include "transport/winhttp/Utf8InUtf16.h"

namespace lansator::teste {
namespace {

class StareComunaTest : public ::testing::Test {
protected:
    void SetUp() override { ReseteazaStareaLansatorului(); }
    void TearDown() override { ReseteazaStareaLansatorului(); }

    // The lock is held until the returned copy is complete, so a running worker cannot change
    // fields halfway through it.
    static StareComuna Copie() {
        BlocareStare blocare;
        return stareComuna;
    }
    StareFereastra fereastra;
};

// One progress report with the percentage shown before it and the stage and percentage expected
// after it. The earlier value matters when the report has no totals to compute from.
struct CazProgres {
    FazaProgres faza;
    std::int32_t fisierCurent, fisiereTotal;
    std::int64_t octetiFacuti, octetiTotal;
    std::int32_t procentInainte;
    Etapa etapa;
    std::int32_t procent;
};

// Bytes decide the percentage when their total is known, as in 750 of 1000 giving 75 although only
// 1 of 5 files is done. Otherwise files decide, so 2 of 5 gives 40, and with neither total the old
// value stays. Multiplying 3000000000 by 100 does not fit in 32 bits. The stage comes from the
// caller and not from the phase, so a repair reports the verification phase too.
TEST_F(StareComunaTest, PublicaProgresAlegeEtapaSiProcentul) {
    const CazProgres cazuri[] = {
        {FazaProgres::Verificare, 3, 0, 0, 0, 17, Etapa::Verificare, 17},  // no file count: percentage kept
        {FazaProgres::Verificare, 1, 4, 0, 0, 0, Etapa::Verificare, 25},
        {FazaProgres::Verificare, 3, 4, 0, 0, 0, Etapa::Reparare, 75},
        {FazaProgres::Descarcare, 2, 5, 0, 0, 0, Etapa::Descarcare, 40},  // no byte total: by files
        {FazaProgres::Descarcare, 1, 5, 750, 1000, 0, Etapa::Descarcare, 75},  // bytes win over files
        {FazaProgres::Descarcare, 3, 4, 3000000000LL, 4000000000LL, 0, Etapa::Descarcare, 75},  // 64-bit product
        {FazaProgres::Descarcare, 0, 0, 0, 0, 33, Etapa::Descarcare, 33},
    };
    for (const CazProgres& caz : cazuri) {
        SCOPED_TRACE(std::string(caz.faza == FazaProgres::Verificare ? "verificare" : "descarcare") + " " + std::to_string(caz.fisierCurent) + "/" +
                     std::to_string(caz.fisiereTotal) + " " + std::to_string(caz.octetiFacuti));
        // Without a reset, a field that was not published could still pass with the value left by
        // the previous row.
        ReseteazaStareaLansatorului();
        {
            BlocareStare blocare;
            stareComuna.procent = caz.procentInainte;
        }
        Progres progres;
        progres.faza = caz.faza;
        progres.element = "data/harta.pak";
        progres.fisierCurent = caz.fisierCurent;
        progres.fisiereTotal = caz.fisiereTotal;
        progres.octetiFacuti = caz.octetiFacuti;
        progres.octetiTotal = caz.octetiTotal;
        progres.viteza = 1234.5;
        progres.alteInZbor = 3;
        PublicaProgres(caz.etapa, progres);

        const StareComuna stare = Copie();
        EXPECT_EQ(stare.etapa, caz.etapa);
        EXPECT_EQ(stare.procent, caz.procent);
        EXPECT_EQ(stare.progresNedeterminat, 0);
        EXPECT_EQ(stare.elementCurent, "data/harta.pak");
        EXPECT_EQ(stare.fisierCurent, caz.fisierCurent);
        EXPECT_EQ(stare.fisiereTotal, caz.fisiereTotal);
        EXPECT_EQ(stare.octetiFacuti, caz.octetiFacuti);
        EXPECT_EQ(stare.octetiTotal, caz.octetiTotal);
        EXPECT_EQ(stare.viteza, 1234.5);
        EXPECT_EQ(stare.alteInZbor, 3);
    }
}

TEST_F(StareComunaTest, CopiaLimiteazaProcentulSiCopiazaCampurile) {
    // The limits apply to the window's copy: the record itself may hold -5 or 130, and the window
    // sees 0 or 100.
    const std::int32_t cazuri[][2] = {{-5, 0}, {130, 100}, {0, 0}, {100, 100}, {55, 55}};
    for (const auto& caz : cazuri) {
        {
            BlocareStare blocare;
            stareComuna.procent = caz[0];
            stareComuna.etapa = Etapa::Eroare;
            stareComuna.textEroare = "HTTP 503";
            stareComuna.canale = {CanalServer{"CH1", 0.5f}};
            stareComuna.noutati = {Stire{"1 mai", "Titlu", "Text", "May 1", "Title", "Body"}};
        }
        CopiazaStareaAfisata(fereastra);
        EXPECT_EQ(fereastra.afisata.procent, caz[1]) << caz[0];
        EXPECT_EQ(fereastra.afisata.etapa, Etapa::Eroare);
        EXPECT_EQ(fereastra.afisata.textEroare, "HTTP 503");
        ASSERT_EQ(fereastra.afisata.canale.size(), 1u);
        EXPECT_EQ(fereastra.afisata.canale[0].nume, "CH1");
        ASSERT_EQ(fereastra.afisata.noutati.size(), 1u);
        EXPECT_EQ(fereastra.afisata.noutati[0].titlu_en, "Title");
    }
    {
        BlocareStare blocare;
        stareComuna.inPauza = 1;
    }
    CopiazaStareaAfisata(fereastra);
    EXPECT_EQ(fereastra.afisata.inPauza, 1);
}

// Settings lights up as soon as a run that ended well installed config.exe, without a restart.
TEST_F(StareComunaTest, ConfigurareaEsteCautataDinNouDupaOActualizareReusita) {
    DosarTemporar dosar;
    const std::wstring dosarAnterior = dosarLansatorW;
    dosarLansatorW = Utf8InUtf16(dosar.Cale());
    // The order of the steps matters, because the same window state passes through them and
    // areConfig carries over. In the fourth step the file is gone but the flag stays 1, since only
    // a successful end looks at the disk again; in the last one the file is back and the flag
    // stays 0.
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
        {
            BlocareStare blocare;
            stareComuna.etapa = pas.etapa;
        }
        CopiazaStareaAfisata(fereastra);
        EXPECT_EQ(fereastra.afisata.areConfig, pas.areConfig);
    }
    // The folder is a global of the process, so the saved value is put back before the temporary
    // folder disappears.
    dosarLansatorW = dosarAnterior;
}

TEST_F(StareComunaTest, JocDisponibilDoarInEtapeleDeSfarsit) {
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
    for (const auto& caz : cazuri) {
        // A fresh state with nothing but the stage set, so the answer can depend only on it.
        StareAfisata stare;
        stare.etapa = caz.etapa;
        EXPECT_EQ(JocDisponibil(stare), caz.disponibil) << CodEtapa(caz.etapa);
    }
}

// Stands in for the system tick count, so the test can jump over seconds and over the 32-bit wrap
// without waiting.
DWORD tickFals = 0;
DWORD WINAPI TickFals() { return tickFals; }

TEST_F(StareComunaTest, MesajulExpiraDupa6000msSiPesteTrecereaLaZero) {
    struct Caz {
        // The start tick and the time passed since then. The age must come from unsigned
        // subtraction: 0xFFFFF000 lies 4096 before the wrap, so 6000 ms later the counter reads
        // 1904, and 1904 - 0xFFFFF000 is again 6000. Exactly 6000 is still visible, 6001 is not.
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
        tickFals = caz.inceput + caz.scurs;
        CopiazaStareaAfisata(fereastra);
        EXPECT_EQ(fereastra.afisata.mesajTemporar, caz.vizibil ? 38 : -1) << caz.inceput << " + " << caz.scurs;
        // Clears the message so that the next row cannot pass on what this one left behind.
        fereastra.afisata.mesajTemporar = -1;
    }
}

TEST_F(StareComunaTest, OPornireInTimpulUneiRulariNuSchimbaNimic) {
    {
        BlocareStare blocare;
        // Marking the record as busy is enough to imitate a run; no worker exists, so any change
        // seen afterwards could come only from Porneste.
        stareComuna.ocupat = 1;
        stareComuna.etapa = Etapa::Descarcare;
        stareComuna.procent = 55;
        stareComuna.progresNedeterminat = 0;
        stareComuna.elementCurent = "a.pak";
    }
    DosarTemporar dosar;
    Sincronizari sincronizari(dosar.Cale(), dosar.Fisier("Lansator.exe"));
    sincronizari.Porneste(ModRulare::Reparare);
    const StareComuna stare = Copie();
    EXPECT_EQ(stare.ocupat, 1);
    EXPECT_EQ(stare.etapa, Etapa::Descarcare);
    EXPECT_EQ(stare.procent, 55);
    EXPECT_EQ(stare.progresNedeterminat, 0);
    EXPECT_EQ(stare.elementCurent, "a.pak");
    EXPECT_FALSE(sincronizari.InPauza()) << "no run was started";
}

TEST_F(StareComunaTest, ORulareNouaPornesteFaraPauza) {
    DosarTemporar dosar;
    std::string eroare;
    // Port 1 on the local machine is expected to refuse the connection, so the run ends in an
    // error without needing a network or a server.
    ASSERT_TRUE(RedirectioneazaActualizarea("http://127.0.0.1:1/date", "", eroare)) << eroare;
    Sincronizari sincronizari(dosar.Cale(), dosar.Fisier("Lansator.exe"));
    // The second pass is the real check: the pause switched on during the first must not carry
    // over into the next run.
    for (int rulare = 0; rulare < 2; ++rulare) {
        sincronizari.Porneste(ModRulare::Actualizare);
        EXPECT_FALSE(sincronizari.InPauza());
        // The pause may come before or after the refusal, and in both cases the run must end and
        // leave inPauza at 0.
        sincronizari.ComutaPauza();
        ASSERT_TRUE(AsteaptaSfarsitulRularii());
        const StareComuna stare = Copie();
        // Nothing installed and the host refuses: error of kind 1 with the transport's text.
        EXPECT_EQ(stare.etapa, Etapa::Eroare);
        EXPECT_EQ(stare.tipEroare, ServerIndisponibil);
        EXPECT_NE(stare.textEroare.find("127.0.0.1"), std::string::npos) << stare.textEroare;
        EXPECT_EQ(stare.inPauza, 0) << "an ended run shows no pause";
    }
    // Sets up the test configuration again, so that later tests do not inherit the refused
    // address.
    InitializeazaConfigurareaDeTest();
}

}  // namespace
}  // namespace lansator::teste
