// What the window decides without drawing: when a frame must be painted again, what the
// taskbar button shows, and the demonstration state of capture mode.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "aplicatie/BaraActivitati.h"
#include "aplicatie/Captura.h"
#include "prezentare/CheieCadru.h"
#include "prezentare/StareAfisata.h"

namespace lansator::teste {
namespace {

StareAfisata StareGata() {
    StareAfisata stare;
    stare.etapa = Gata;
    stare.procent = 100;
    stare.progresNedeterminat = 0;
    stare.canale = {{"CH1", 0.2f}};
    stare.noutati = {Stire{"d", "t", "x", "de", "te", "xe"}};
    return stare;
}

TEST(CheieCadruTest, UnCadruInactivNuSeRedeseneaza) {
    const StareAfisata gata = StareGata();
    const CheieCadru cheie = CheiaCadrului(gata, 1.0f, 1000, 620, 5000, 100);
    // Stage 6 draws nothing from the clock: any later tick gives the same frame.
    EXPECT_EQ(CheiaCadrului(gata, 1.0f, 1000, 620, 987654, 100), cheie);

    const struct {
        const char* nume;
        std::function<void(StareAfisata&)> schimba;
    } schimbari[] = {
        {"limba", [](StareAfisata& s) { s.limba = 1; }},
        {"hover", [](StareAfisata& s) { s.butonSubCursor = Joaca; }},
        {"apasat", [](StareAfisata& s) { s.butonApasat = Repara; }},
        {"mesaj", [](StareAfisata& s) { s.mesajTemporar = 40; }},
        {"octeti", [](StareAfisata& s) { s.octetiFacuti = 1; }},
        {"viteza", [](StareAfisata& s) { s.viteza = 1.5; }},
        {"pauza", [](StareAfisata& s) { s.inPauza = 1; }},
        {"canal", [](StareAfisata& s) { s.canale[0].incarcare = 0.3f; }},
        {"canal nou", [](StareAfisata& s) { s.canale.push_back({"CH2", 0.0f}); }},
        {"stire", [](StareAfisata& s) { s.noutati[0].titlu_en = "alt"; }},
        {"eroare", [](StareAfisata& s) { s.textEroare = "x"; }},
    };
    for (const auto& schimbare : schimbari) {
        StareAfisata alta = gata;
        schimbare.schimba(alta);
        EXPECT_NE(CheiaCadrului(alta, 1.0f, 1000, 620, 5000, 100), cheie) << schimbare.nume;
    }
    EXPECT_NE(CheiaCadrului(gata, 1.5f, 1000, 620, 5000, 100), cheie) << "scale";
    EXPECT_NE(CheiaCadrului(gata, 1.0f, 1500, 930, 5000, 100), cheie) << "size";
}

TEST(CheieCadruTest, MaturareaFaraProcentUrmeazaCeasul) {
    StareAfisata stare;
    stare.etapa = Conectare;
    stare.ocupat = 1;
    EXPECT_EQ(FazaAnimatie(stare, 1700, 100), 0);
    EXPECT_EQ(FazaAnimatie(stare, 1750, 100), 50);
    EXPECT_EQ(FazaAnimatie(stare, 50, 0xFFFFFFF0u), 66);  // across the tick counter's wrap
    EXPECT_NE(CheiaCadrului(stare, 1.0f, 1000, 620, 1700, 100), CheiaCadrului(stare, 1.0f, 1000, 620, 1750, 100));
    stare.progresNedeterminat = 0;
    EXPECT_EQ(FazaAnimatie(stare, 1750, 100), -1);
    for (const std::int32_t etapa : {Gata, FaraConexiune, JocPornit, Eroare}) {
        StareAfisata oprita;
        oprita.etapa = etapa;  // progresNedeterminat stays 1 after an early failure
        EXPECT_EQ(FazaAnimatie(oprita, 1750, 100), -1) << etapa;
    }
}

TEST(BaraActivitatiTest, StareaButonuluiDinBaraDeActivitati) {
    const struct {
        std::int32_t etapa;
        std::uint8_t ocupat, inPauza, nedeterminat;
        TBPFLAG asteptat;
    } cazuri[] = {
        {Pregatire, 1, 0, 1, TBPF_INDETERMINATE},     {Conectare, 1, 0, 1, TBPF_INDETERMINATE},
        {Verificare, 1, 0, 0, TBPF_NORMAL},           {Reparare, 1, 0, 0, TBPF_NORMAL},
        {Descarcare, 1, 0, 0, TBPF_NORMAL},           {Descarcare, 1, 1, 0, TBPF_PAUSED},
        {Verificare, 1, 1, 0, TBPF_PAUSED},           {DescarcareLansator, 1, 0, 1, TBPF_INDETERMINATE},
        {Gata, 0, 0, 0, TBPF_NOPROGRESS},             {FaraConexiune, 0, 0, 0, TBPF_NOPROGRESS},
        {JocPornit, 0, 0, 0, TBPF_NOPROGRESS},        {Eroare, 0, 0, 1, TBPF_ERROR},
        {Eroare, 0, 1, 0, TBPF_ERROR},
    };
    for (const auto& caz : cazuri) {
        StareAfisata stare;
        stare.etapa = caz.etapa;
        stare.ocupat = caz.ocupat;
        stare.inPauza = caz.inPauza;
        stare.progresNedeterminat = caz.nedeterminat;
        EXPECT_EQ(StareBara(stare), caz.asteptat) << caz.etapa << " " << int(caz.inPauza);
    }
}

TEST(CapturaTest, StareaDemonstrativa) {
    StareAfisata stare;
    stare.limba = 1;
    stare.mesajTemporar = -1;
    ScrieStareaDemo(stare);
    EXPECT_EQ(stare.etapa, Descarcare);
    EXPECT_EQ(stare.procent, 62);
    EXPECT_EQ(stare.elementCurent, "pack/monster2");
    EXPECT_EQ(stare.octetiFacuti, 432013312);
    EXPECT_EQ(stare.octetiTotal, 692060160);
    EXPECT_DOUBLE_EQ(stare.viteza, 14889779.2);
    EXPECT_EQ(stare.limba, 1);
    ASSERT_EQ(stare.canale.size(), 4u);
    EXPECT_EQ(stare.canale[0].nume, "Canal 1");
    EXPECT_FLOAT_EQ(stare.canale[0].incarcare, 0.08f);
    EXPECT_EQ(stare.canale[3].nume, "Canal 4");
    ASSERT_EQ(stare.noutati.size(), 3u);
    EXPECT_EQ(stare.noutati[2].text, "CH1\xE2\x80\x93" "CH4 pornite pentru testul echipei.");
    EXPECT_EQ(stare.noutati[1].titlu_en, "Sound on Android and iPhone");
    EXPECT_EQ(stare.inPauza, 0);
    EXPECT_EQ(stare.fisiereTotal, 0);
}

}  // namespace
}  // namespace lansator::teste
