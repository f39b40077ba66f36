// Frames drawn through the cached layers against the same frames with every panel drawn anew:
// equal pixels and equal regions over a run of successive states, each step changing one input.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "MediuGrafic.h"
#include "prezentare/StareAfisata.h"
#include "interfata/Cadru.h"
#include "interfata/ResurseGrafice.h"
#include "interfata/StariExemplu.h"
#include "interfata/SuprafataMemorie.h"
#include "prezentare/Texte.h"

namespace {

// The tick that both drawings read. It moves only when a step adds to it, so two drawings of one
// step see the same moment.
DWORD tickFals = 0;
DWORD WINAPI TickFals() { return tickFals; }

// Puts the hand-moved clock in place of the real one for each test. Without it the sweep could
// advance between the layered and the direct drawing, and their pixels would differ for no fault
// of the layers.
class StraturiCadru : public CuGrafica {
protected:
    void SetUp() override {
        CuGrafica::SetUp();
        citesteTick = TickFals;
        // Starts 100 ms after momentPornire, so the elapsed time is a known small value and not
        // whatever the machine's uptime gives.
        tickFals = momentPornire + 100;
    }
    void TearDown() override {
        // citesteTick outlives the fixture, so the real clock must go back or later tests would
        // run on a frozen tick.
        citesteTick = GetTickCount;
        CuGrafica::TearDown();
    }
};

struct CadruDesenat {
    std::vector<std::uint32_t> pixeli;
    std::vector<RegiuneButon> regiuni;
};

using Desenare = void (*)(HDC, int, int, float, const StareAfisata&, CacheCadru&);

// Draws one frame with the given function into its own memory surface and returns copies of the
// pixels and the button regions. The copies are needed because the surface dies on return and the
// next drawing works on the same cache.
CadruDesenat Deseneaza(Desenare deseneaza, int latime, int inaltime, float scara, const StareAfisata& stare,
                       CacheCadru& cache) {
    SuprafataMemorie suprafata(latime, inaltime);
    // The empty result is caught by the caller's check for empty pixels.
    if (!suprafata.Valida()) return {};
    deseneaza(suprafata.Dc(), latime, inaltime, scara, stare, cache);
    // GDI may still hold batched calls. Reading the surface's memory before the flush could give
    // an unfinished picture.
    GdiFlush();
    CadruDesenat cadru;
    const auto* inceput = static_cast<const std::uint32_t*>(suprafata.Pixeli());
    // One 32-bit value per pixel, rows without gaps: 1000 x 620 gives 620000 values. The casts
    // come before the product so that it is computed in size_t.
    cadru.pixeli.assign(inceput, inceput + static_cast<std::size_t>(latime) * static_cast<std::size_t>(inaltime));
    cadru.regiuni.assign(std::begin(cache.regiuni), std::end(cache.regiuni));
    return cadru;
}

std::size_t PixeliDiferiti(const CadruDesenat& a, const CadruDesenat& b) {
    // Frames of unlike size give the largest size_t, which no caller can take for "equal".
    if (a.pixeli.size() != b.pixeli.size()) return static_cast<std::size_t>(-1);
    std::size_t diferiti = 0;
    for (std::size_t i = 0; i < a.pixeli.size(); ++i) diferiti += a.pixeli[i] != b.pixeli[i] ? 1 : 0;
    return diferiti;
}

void RegiuniEgale(const CadruDesenat& cuStraturi, const CadruDesenat& direct) {
    // A fatal check here leaves only this helper, not the calling test, but it does keep the loop
    // from indexing past the shorter list.
    ASSERT_EQ(cuStraturi.regiuni.size(), direct.regiuni.size());
    for (std::size_t id = 0; id < direct.regiuni.size(); ++id) {
        SCOPED_TRACE(id);
        const RegiuneButon& a = cuStraturi.regiuni[id];
        const RegiuneButon& b = direct.regiuni[id];
        EXPECT_EQ(a.activ, b.activ);
        // The rectangle of an inactive button has no meaning, so the two drawings may differ in
        // it.
        if (!b.activ) continue;
        EXPECT_EQ(a.dreptunghi.x, b.dreptunghi.x);
        EXPECT_EQ(a.dreptunghi.y, b.dreptunghi.y);
        EXPECT_EQ(a.dreptunghi.latime, b.dreptunghi.latime);
        EXPECT_EQ(a.dreptunghi.inaltime, b.dreptunghi.inaltime);
    }
}

// One row of the run: a change to the state, and whether the picture must differ from the one
// before.
struct Pas {
    const char* ce;
    std::function<void(StareAfisata&)> schimba;
    bool altaImagine;  // false where the step changes nothing the player sees
    // The size and scale belong to the row and are not carried over: a row that gives none is
    // drawn at 1000 x 620, scale 1, even right after the 1250 x 775 row.
    int latime = 1000, inaltime = 620;
    float scara = 1.0f;
};

TEST_F(StraturiCadru, CadrulDinStraturiEsteCadrulDesenatIntreg) {
    // Several steps capture this by reference, so it has to outlive the table.
    const StareAfisata descarcare = StareDescarcare(0);
    const Pas pasi[] = {
        {"contacting, sweep", [](StareAfisata& s) { s.etapa = Etapa::Conectare; s.ocupat = 1; }, true},
        {"sweep moves", [](StareAfisata&) { tickFals += 50; }, true},
        {"same state again", [](StareAfisata&) {}, false},
        {"server status arrives", [&](StareAfisata& s) {
             s.stareIncarcata = 1; s.serverOnline = 1; s.jucatori = descarcare.jucatori; s.canale = descarcare.canale;
         }, true},
        {"news arrive", [&](StareAfisata& s) { s.noutatiIncarcate = 1; s.noutati = descarcare.noutati; }, true},
        {"download starts", [&](StareAfisata& s) {
             // The next assignment replaces the whole state, so the channels shown so far are kept
             // aside and put back.
             const StareAfisata server = s;
             s = descarcare;
             s.procent = 10;
             s.octetiFacuti = 69206016;
             s.canale = server.canale;
         }, true},
        {"progress tick", [](StareAfisata& s) { s.octetiFacuti += 7444890; s.viteza += 409600; }, true},
        {"percentage tick", [](StareAfisata& s) { s.procent = 11; s.octetiFacuti = 76126617; }, true},
        {"same state again", [](StareAfisata&) { tickFals += 50; }, false},
        {"language switch", [](StareAfisata& s) { s.limba = 1; }, true},
        {"hover minimise", [](StareAfisata& s) { s.butonSubCursor = Minimizeaza; }, true},
        {"hover the title strip", [](StareAfisata& s) { s.butonSubCursor = BaraTitlu; }, true},
        {"hover the language switch", [](StareAfisata& s) { s.butonSubCursor = Limba; }, true},
        {"hover Site", [](StareAfisata& s) { s.butonSubCursor = Site; }, true},
        {"press Site", [](StareAfisata& s) { s.butonApasat = Site; }, true},
        {"release, hover pause", [](StareAfisata& s) { s.butonApasat = Niciunul; s.butonSubCursor = Pauza; }, true},
        {"hover leaves pause for PLAY, which cannot act", [](StareAfisata& s) { s.butonSubCursor = Joaca; }, true},
        {"pause", [](StareAfisata& s) { s.inPauza = 1; }, true},
        {"fewer channels", [](StareAfisata& s) { s.canale.resize(2); }, true},
        {"a channel's load", [](StareAfisata& s) { s.canale[1].incarcare = 0.9f; }, true},
        {"players", [](StareAfisata& s) { s.jucatori += 1; }, true},
        {"transient notice", [](StareAfisata& s) { s.mesajTemporar = TextLipsesteConfig; }, true},
        {"notice over, resumed", [](StareAfisata& s) { s.mesajTemporar = -1; s.inPauza = 0; }, true},
        {"verifying, indeterminate", [](StareAfisata& s) {
             s.etapa = Etapa::Verificare; s.progresNedeterminat = 1; s.fisierCurent = 3; s.fisiereTotal = 40;
         }, true},
        {"ready to play, PLAY hovered", [](StareAfisata& s) {
             s.etapa = Etapa::Gata; s.ocupat = 0; s.procent = 100; s.progresNedeterminat = 0;
         }, true},
        {"time passes", [](StareAfisata&) { tickFals += 50; }, false},
        {"press PLAY", [](StareAfisata& s) { s.butonApasat = Joaca; }, true},
        {"error of kind 2", [](StareAfisata& s) { s = StareEroareFisier(1); }, true},
        {"offline", [](StareAfisata& s) { s = StareFaraConexiune(0); }, true},
        {"new scale, same pixel size", [](StareAfisata&) {}, true, 1000, 620, 1.5f},
        {"new pixel size", [](StareAfisata&) {}, true, 1250, 775, 1.25f},
        {"back to scale 1", [](StareAfisata& s) { s = StareDescarcare(1); }, true},
    };

    // One state runs through the whole table and each step builds on those before it, so rows
    // can't be moved freely. The load step writes canale[1], which exists because of the resize(2)
    // before it, and the row with PLAY hovered relies on a cursor set eight steps earlier.
    StareAfisata stare;
    CadruDesenat anterior;
    for (const Pas& pas : pasi) {
        SCOPED_TRACE(pas.ce);
        pas.schimba(stare);
        // The layered frame goes first, against layers left by earlier steps. That is where a
        // missed change would show as stale pixels.
        const CadruDesenat cuStraturi = Deseneaza(DeseneazaCadrul, pas.latime, pas.inaltime, pas.scara, stare, cache);
        const CadruDesenat direct =
            Deseneaza(DeseneazaCadrulFaraStraturi, pas.latime, pas.inaltime, pas.scara, stare, cache);
        // Two surfaces that both failed would compare as equal, so an empty frame has to stop the
        // test.
        ASSERT_FALSE(direct.pixeli.empty());
        EXPECT_EQ(PixeliDiferiti(cuStraturi, direct), 0u);
        RegiuniEgale(cuStraturi, direct);
        // Each step shows what it is meant to, so the table covers every input it names.
        if (anterior.pixeli.size() == direct.pixeli.size()) {
            // Runs only for frames with the same pixel count, which leaves out the first step and
            // both changes of size. A step marked false must give the very same picture, and a
            // step marked true must change at least one pixel.
            EXPECT_EQ(PixeliDiferiti(direct, anterior) != 0, pas.altaImagine);
        }
        anterior = direct;
    }
}

// The same frame drawn twice in a row comes from the layers, regions included.
TEST_F(StraturiCadru, RegiunileRevinCuStratul) {
    const StareAfisata stare = StareGata(0);
    const CadruDesenat primul = Deseneaza(DeseneazaCadrul, 1000, 620, 1.0f, stare, cache);
    // Wipes the regions so that the second drawing has to bring them back itself. Otherwise the
    // values left by the first would hide a layer that restores pixels only.
    for (RegiuneButon& regiune : cache.regiuni) regiune = RegiuneButon{};
    const CadruDesenat alDoilea = Deseneaza(DeseneazaCadrul, 1000, 620, 1.0f, stare, cache);
    EXPECT_EQ(PixeliDiferiti(primul, alDoilea), 0u);
    RegiuniEgale(alDoilea, primul);
    // Hit testing must work from the restored regions too: at this size and scale the point falls
    // on PLAY.
    EXPECT_EQ(ButonLaPunct(860, 561, stare, cache), Joaca);
}

}  // namespace
