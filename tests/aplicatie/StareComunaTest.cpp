#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "aplicatie/ConfigurareRulare.h"
#include "aplicatie/FirSincronizare.h"
#include "aplicatie/MediuAplicatie.h"
#include "aplicatie/Proces.h"
#include "aplicatie/ControlRularii.h"
#include "aplicatie/StareFereastra.h"
#include "aplicatie/StareComuna.h"
#include "comun/DosarTemporar.h"
#include "interfata/ResurseGrafice.h"
#include "transport/winhttp/Utf8InUtf16.h"

namespace lansator::teste {
namespace {

class StareComunaTest : public ::testing::Test {
protected:
    void SetUp() override { ReseteazaStareaLansatorului(); }
    void TearDown() override { ReseteazaStareaLansatorului(); }

    static StareComuna Copie() {
        BlocareStare blocare;
        return stareComuna;
    }
};

struct CazProgres {
    const char* faza;
    std::uint8_t reparare;
    std::int32_t fisierCurent, fisiereTotal;
    std::int64_t octetiFacuti, octetiTotal;
    std::int32_t procentInainte;
    std::int32_t etapa, procent;
};

TEST_F(StareComunaTest, PublicaProgresAlegeEtapaSiProcentul) {
    const CazProgres cazuri[] = {
        {"verificare", 0, 3, 0, 0, 0, 17, Verificare, 17},  // no file count: percentage kept
        {"verificare", 0, 1, 4, 0, 0, 0, Verificare, 25},
        {"verificare", 1, 3, 4, 0, 0, 0, Reparare, 75},
        {"descarcare", 0, 2, 5, 0, 0, 0, Descarcare, 40},  // no byte total: by files
        {"descarcare", 1, 1, 5, 750, 1000, 0, Descarcare, 75},  // bytes win over files
        {"descarcare", 0, 3, 4, 3000000000LL, 4000000000LL, 0, Descarcare, 75},  // 64-bit product
        {"descarcare", 0, 0, 0, 0, 0, 33, Descarcare, 33},
    };
    for (const CazProgres& caz : cazuri) {
        SCOPED_TRACE(std::string(caz.faza) + " " + std::to_string(caz.fisierCurent) + "/" +
                     std::to_string(caz.fisiereTotal) + " " + std::to_string(caz.octetiFacuti));
        ReseteazaStareaLansatorului();
        modReparare = caz.reparare;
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
        PublicaProgres(progres);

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
    }
}

TEST_F(StareComunaTest, CopiaLimiteazaProcentulSiCopiazaCampurile) {
    const std::int32_t cazuri[][2] = {{-5, 0}, {130, 100}, {0, 0}, {100, 100}, {55, 55}};
    for (const auto& caz : cazuri) {
        {
            BlocareStare blocare;
            stareComuna.procent = caz[0];
            stareComuna.etapa = Eroare;
            stareComuna.textEroare = "HTTP 503";
            stareComuna.canale = {CanalServer{"CH1", 0.5f}};
            stareComuna.noutati = {Stire{"1 mai", "Titlu", "Text", "May 1", "Title", "Body"}};
        }
        CopiazaStareaAfisata();
        EXPECT_EQ(stareAfisata.procent, caz[1]) << caz[0];
        EXPECT_EQ(stareAfisata.etapa, Eroare);
        EXPECT_EQ(stareAfisata.textEroare, "HTTP 503");
        ASSERT_EQ(stareAfisata.canale.size(), 1u);
        EXPECT_EQ(stareAfisata.canale[0].nume, "CH1");
        ASSERT_EQ(stareAfisata.noutati.size(), 1u);
        EXPECT_EQ(stareAfisata.noutati[0].titlu_en, "Title");
    }
    controlRulare.ComutaPauza();
    CopiazaStareaAfisata();
    EXPECT_EQ(stareAfisata.inPauza, 1);
}

// Settings lights up as soon as a run that ended well installed config.exe, without a restart.
TEST_F(StareComunaTest, ConfigurareaEsteCautataDinNouDupaOActualizareReusita) {
    DosarTemporar dosar;
    const std::wstring dosarAnterior = dosarLansatorW;
    dosarLansatorW = Utf8InUtf16(dosar.Cale());
    const struct {
        const char* nume;
        bool configInstalat;
        std::int32_t etapa;
        std::uint8_t areConfig;
    } pasi[] = {
        {"descarcare, config.exe lipseste", false, Descarcare, 0},
        {"config.exe tocmai pus, inca in descarcare", true, Descarcare, 0},
        {"gata de joc", true, Gata, 1},
        {"fara conexiune nu schimba nimic", false, FaraConexiune, 1},
        {"o noua rulare gata, config.exe sters", false, Gata, 0},
        {"eroare nu schimba nimic", true, Eroare, 0},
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
        CopiazaStareaAfisata();
        EXPECT_EQ(stareAfisata.areConfig, pas.areConfig);
    }
    dosarLansatorW = dosarAnterior;
}

TEST_F(StareComunaTest, JocDisponibilDoarInEtapeleDeSfarsit) {
    for (std::int32_t etapa = -2; etapa <= 12; ++etapa) {
        StareAfisata stare;
        stare.etapa = etapa;
        EXPECT_EQ(JocDisponibil(stare), etapa >= Gata && etapa <= Eroare) << etapa;
    }
}

DWORD tickFals = 0;
DWORD WINAPI TickFals() { return tickFals; }

TEST_F(StareComunaTest, MesajulExpiraDupa6000msSiPesteTrecereaLaZero) {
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
        AfiseazaMesaj(38);
        tickFals = caz.inceput + caz.scurs;
        CopiazaStareaAfisata();
        EXPECT_EQ(stareAfisata.mesajTemporar, caz.vizibil ? 38 : -1) << caz.inceput << " + " << caz.scurs;
        stareAfisata.mesajTemporar = -1;
    }
}

TEST_F(StareComunaTest, OPornireInTimpulUneiRulariNuSchimbaNimic) {
    {
        BlocareStare blocare;
        stareComuna.ocupat = 1;
        stareComuna.etapa = Descarcare;
        stareComuna.procent = 55;
        stareComuna.progresNedeterminat = 0;
        stareComuna.elementCurent = "a.pak";
    }
    controlRulare.ComutaPauza();
    PornesteSincronizarea(true);
    const StareComuna stare = Copie();
    EXPECT_EQ(stare.ocupat, 1);
    EXPECT_EQ(stare.etapa, Descarcare);
    EXPECT_EQ(stare.procent, 55);
    EXPECT_EQ(stare.progresNedeterminat, 0);
    EXPECT_EQ(stare.elementCurent, "a.pak");
    EXPECT_EQ(modReparare, 0);
    EXPECT_TRUE(controlRulare.InPauza()) << "a refused start leaves the pause alone";
}

TEST_F(StareComunaTest, PauzaInVerificareOpresteLaUrmatorulRaportSiReluareaElibereaza) {
    Progres descarcare;
    descarcare.faza = "descarcare";
    controlRulare.ComutaPauza();
    PublicaProgres(descarcare);  // transfers pause in the HTTP wrapper, never here

    Progres verificare;
    verificare.faza = "verificare";
    verificare.fisierCurent = 7;
    verificare.fisiereTotal = 10;
    std::atomic<bool> intors{false};
    std::thread lucrator([&] {
        PublicaProgres(verificare);
        intors = true;
    });
    while (Copie().fisierCurent != 7) Sleep(1);
    Sleep(100);
    EXPECT_FALSE(intors) << "the worker must wait while paused";
    EXPECT_EQ(Copie().etapa, Verificare) << "the report is published before waiting";
    controlRulare.ComutaPauza();
    lucrator.join();
    EXPECT_TRUE(intors);
}

TEST_F(StareComunaTest, ORulareNouaPornesteFaraPauza) {
    DosarTemporar dosar;
    dosarJocUtf8 = dosar.Cale();
    std::string eroare;
    ASSERT_TRUE(RedirectioneazaActualizarea("http://127.0.0.1:1/date", "", eroare)) << eroare;
    controlRulare.ComutaPauza();
    modReparare = 1;
    PornesteSincronizarea(false);
    EXPECT_FALSE(controlRulare.InPauza());
    EXPECT_EQ(modReparare, 0);
    ASSERT_TRUE(AsteaptaSfarsitulRularii());
    const StareComuna stare = Copie();
    // Nothing installed and the host refuses: error of kind 1 with the transport's text.
    EXPECT_EQ(stare.etapa, Eroare);
    EXPECT_EQ(stare.tipEroare, ServerIndisponibil);
    EXPECT_NE(stare.textEroare.find("127.0.0.1"), std::string::npos) << stare.textEroare;
    EXPECT_EQ(stare.progresNedeterminat, 1);
    InitializeazaConfigurareaDeTest();
}

}  // namespace
}  // namespace lansator::teste
