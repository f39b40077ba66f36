// When a frame must be painted again, and which stages offer PLAY.
#include "prezentare/CheieCadru.h"

#include <gtest/gtest.h>

#include <functional>

#include "prezentare/StareAfisata.h"

namespace lansator::teste {
namespace {

// A finished, idle state with one channel and one news item, because the tests change canale[0]
// and noutati[0] and need them to exist.
StareAfisata StareGata() {
    StareAfisata stare;
    stare.etapa = Etapa::Gata;
    stare.procent = 100;
    stare.progresNedeterminat = 0;
    stare.canale = {{"CH1", 0.2f}};
    stare.noutati = {Stire{"d", "t", "x", "de", "te", "xe"}};
    return stare;
}

TEST(CheieCadruTest, UnCadruInactivNuSeRedeseneaza) {
    const StareAfisata gata = StareGata();
    // The last two arguments are the current tick and the starting tick; the animation phase comes
    // from their difference.
    const CheieCadru cheie = CheiaCadrului(gata, 1.0f, 1000, 620, 5000, 100);
    // Stage 6 draws nothing from the clock: any later tick gives the same frame.
    EXPECT_EQ(CheiaCadrului(gata, 1.0f, 1000, 620, 987654, 100), cheie);

    // Each row changes one field that is visible in the frame. If the key missed it, the window
    // would keep showing the old picture.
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
        // A fresh copy for each row, so a difference in the key can only come from this row's
        // field.
        StareAfisata alta = gata;
        schimbare.schimba(alta);
        EXPECT_NE(CheiaCadrului(alta, 1.0f, 1000, 620, 5000, 100), cheie) << schimbare.nume;
    }
    EXPECT_NE(CheiaCadrului(gata, 1.5f, 1000, 620, 5000, 100), cheie) << "scale";
    EXPECT_NE(CheiaCadrului(gata, 1.0f, 1500, 930, 5000, 100), cheie) << "size";
}

// The phase is the time since the start, wrapped to the sweep's cycle, and -1 when nothing moves.
// A constant -1 is what keeps an idle window's key unchanged as time passes.
TEST(CheieCadruTest, MaturareaFaraProcentUrmeazaCeasul) {
    StareAfisata stare;
    stare.etapa = Etapa::Conectare;
    stare.ocupat = 1;
    // 1700 - 100 = 1600 ms falls on the start of a cycle, so 50 ms later the phase is 50.
    EXPECT_EQ(FazaAnimatie(stare, 1700, 100), 0);
    EXPECT_EQ(FazaAnimatie(stare, 1750, 100), 50);
    // Unsigned subtraction carries over the wrap: 16 ticks from 0xFFFFFFF0 up to 0, then 50 more,
    // make 66.
    EXPECT_EQ(FazaAnimatie(stare, 50, 0xFFFFFFF0u), 66);  // across the tick counter's wrap
    EXPECT_NE(CheiaCadrului(stare, 1.0f, 1000, 620, 1700, 100), CheiaCadrului(stare, 1.0f, 1000, 620, 1750, 100));
    // Once the percentage is known the bar stands where the percentage puts it, so the clock must
    // drop out.
    stare.progresNedeterminat = 0;
    EXPECT_EQ(FazaAnimatie(stare, 1750, 100), -1);
    // In these stages the phase must be -1 even with the flag for unknown progress still set;
    // otherwise the window would repaint forever.
    for (const Etapa etapa : {Etapa::Gata, Etapa::FaraConexiune, Etapa::JocPornit, Etapa::Eroare}) {
        StareAfisata oprita;
        oprita.etapa = etapa;  // progresNedeterminat stays 1 after an early failure
        EXPECT_EQ(FazaAnimatie(oprita, 1750, 100), -1) << NumeEtapa(etapa);
    }
}

// Each cached layer is drawn again only when its part of the key changes: a field in the wrong
// part leaves stale pixels on screen.
TEST(CheieCadruTest, FiecareSchimbareAtingeDoarStratulEi) {
    const StareAfisata gata = StareGata();
    const CheieCadru cheie = CheiaCadrului(gata, 1.0f, 1000, 620, 5000, 100);
    const struct {
        const char* nume;
        std::function<void(StareAfisata&)> schimba;
        // Which of the three key parts the change must touch. The title strip and repair rows
        // touch none of them, yet the whole key must still differ, so that the window repaints
        // without redrawing those layers.
        bool fixa, procent, detaliu;
    } schimbari[] = {
        {"limba", [](StareAfisata& s) { s.limba = 1; }, true, false, false},
        {"pauza", [](StareAfisata& s) { s.inPauza = 1; }, true, false, false},
        {"canal", [](StareAfisata& s) { s.canale[0].incarcare = 0.3f; }, true, false, false},
        {"hover PLAY", [](StareAfisata& s) { s.butonSubCursor = Joaca; }, true, false, false},
        {"press PLAY", [](StareAfisata& s) { s.butonApasat = Joaca; }, true, false, false},
        {"hover the title strip", [](StareAfisata& s) { s.butonSubCursor = BaraTitlu; }, false, false, false},
        {"press repair", [](StareAfisata& s) { s.butonApasat = Repara; }, false, false, false},
        {"procent", [](StareAfisata& s) { s.procent = 99; }, false, true, false},
        {"nedeterminat", [](StareAfisata& s) { s.progresNedeterminat = 1; }, false, true, false},
        {"octeti", [](StareAfisata& s) { s.octetiFacuti = 1; }, false, false, true},
        {"mesaj", [](StareAfisata& s) { s.mesajTemporar = 40; }, false, false, true},
        {"eroare", [](StareAfisata& s) { s.textEroare = "x"; }, false, false, true},
        {"detaliu eroare", [](StareAfisata& s) { s.detaliuEroare.argumente = {"x"}; }, false, false, true},
        {"alte in zbor", [](StareAfisata& s) { s.alteInZbor = 3; }, false, false, true},
    };
    for (const auto& schimbare : schimbari) {
        SCOPED_TRACE(schimbare.nume);
        StareAfisata alta = gata;
        schimbare.schimba(alta);
        const CheieCadru noua = CheiaCadrului(alta, 1.0f, 1000, 620, 5000, 100);
        // Comparing the outcome with the flag checks both directions: a part that misses its
        // change leaves stale pixels, and one that reacts to another part's change redraws its
        // layer for nothing.
        EXPECT_EQ(noua.parteFixa != cheie.parteFixa, schimbare.fixa);
        EXPECT_EQ(noua.procentSiBara != cheie.procentSiBara, schimbare.procent);
        EXPECT_EQ(noua.detaliu != cheie.detaliu, schimbare.detaliu);
        EXPECT_NE(noua, cheie) << "the window repaints on every change";
    }
    // The scale changes the look of everything drawn, so it has to reach the fixed layer's part
    // and not just the key as a whole.
    EXPECT_NE(CheiaCadrului(gata, 1.5f, 1000, 620, 5000, 100).parteFixa, cheie.parteFixa) << "scale";
}

// The game counts as available when it is ready, offline, already running or after an error, and
// not while work is still in progress.
TEST(StareAfisataTest, JoculEDisponibilDoarInEtapeleCuJocul) {
    const struct {
        // The values -1 and 10, cast to Etapa, must give false, so an unexpected stage number
        // never offers PLAY.
        Etapa etapa;
        bool disponibil;
    } cazuri[] = {
        {Etapa::Pregatire, false},          {Etapa::Conectare, false},      {Etapa::Verificare, false},
        {Etapa::Reparare, false},           {Etapa::Descarcare, false},     {Etapa::DescarcareLansator, false},
        {Etapa::Gata, true},                {Etapa::FaraConexiune, true},   {Etapa::JocPornit, true},
        {Etapa::Eroare, true},              {static_cast<Etapa>(-1), false}, {static_cast<Etapa>(10), false},
    };
    for (const auto& caz : cazuri) {
        StareAfisata stare;
        stare.etapa = caz.etapa;
        EXPECT_EQ(JocDisponibil(stare), caz.disponibil) << NumeEtapa(caz.etapa);
    }
}

}  // namespace
}  // namespace lansator::teste
