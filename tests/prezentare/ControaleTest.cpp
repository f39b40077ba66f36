// The hit test: rectangle edges, the PLAY hexagon's cut corners, buttons that are drawn but
// not clickable.
#include "prezentare/Controale.h"

#include <gtest/gtest.h>

namespace {

// Holds the region table and the state that the hit test reads. GoogleTest builds a new fixture
// for each test, so regions registered in one never reach another.
class RegiuniButoane : public ::testing::Test {
protected:
    void Inregistreaza(IdButon id, float x, float y, float latime, float inaltime) {
        regiuni[id].activ = true;
        regiuni[id].dreptunghi = {x, y, latime, inaltime};
    }

    // The member hides the free function of the same name; without the leading :: the call would
    // look only at this class.
    std::int32_t ButonLaPunct(int x, int y, const StareAfisata& s) const { return ::ButonLaPunct(regiuni, x, y, s); }

    // The regions a frame registers, as the panels lay them out.
    void CadruComplet() {
        // The title strip spans the full width and lies under the next three buttons, so those
        // points belong to two regions at once.
        Inregistreaza(BaraTitlu, 0, 0, 1000, 46);
        Inregistreaza(Minimizeaza, 926, 0, 36, 46);
        Inregistreaza(Inchide, 962, 0, 38, 46);
        Inregistreaza(Limba, 860, 8, 62.5f, 30);
        // Gives x = 707, 791 and 875, with 8 px gaps; it relies on Site, Discord and Cont being
        // consecutive ids.
        for (int i = 0; i < 3; ++i) Inregistreaza(static_cast<IdButon>(Site + i), 707.0f + 84.0f * i, 181, 76, 34);
        Inregistreaza(Pauza, 500, 576, 60, 22);
        Inregistreaza(Repara, 570, 576, 70, 22);
        Inregistreaza(Setari, 650, 576, 72, 22);
        Inregistreaza(Joaca, 750, 530.5f, 220, 62);
    }

    RegiuneButon regiuni[NumarRegiuni];
    StareAfisata stare;
};

// Both points would hit the title strip and PLAY after CadruComplet; here no region has been made
// active yet.
TEST_F(RegiuniButoane, InainteDePrimulCadruNuLovesteNimic) {
    EXPECT_EQ(ButonLaPunct(500, 20, stare), Niciunul);
    EXPECT_EQ(ButonLaPunct(860, 561, stare), Niciunul);
}

// Edges are half-open: 707 + 76 = 783 and 181 + 34 = 215, so 782 and 214 still hit while 783 and
// 215 miss.
TEST_F(RegiuniButoane, MargineaStangaSiSusSuntInauntruDreaptaSiJosAfara) {
    Inregistreaza(Site, 707, 181, 76, 34);
    struct Caz {
        int x, y;
        std::int32_t asteptat;
    } cazuri[] = {
        {707, 181, Site},      {782, 214, Site},      {783, 200, Niciunul},
        {750, 215, Niciunul},  {706, 200, Niciunul},  {750, 180, Niciunul},
    };
    for (const Caz& caz : cazuri) EXPECT_EQ(ButonLaPunct(caz.x, caz.y, stare), caz.asteptat) << caz.x << "," << caz.y;
}

TEST_F(RegiuniButoane, OrdineaDecide) {
    CadruComplet();
    EXPECT_EQ(ButonLaPunct(999, 6, stare), Inchide);  // inside the title strip too
    EXPECT_EQ(ButonLaPunct(930, 40, stare), Minimizeaza);
    EXPECT_EQ(ButonLaPunct(870, 20, stare), Limba);
    // Left of Limba, which starts at 860, only the strip is under the point.
    EXPECT_EQ(ButonLaPunct(800, 20, stare), BaraTitlu);
    EXPECT_EQ(ButonLaPunct(791, 190, stare), Discord);
    EXPECT_EQ(ButonLaPunct(875, 190, stare), Cont);
}

// The rectangle is 750..970 by 530.5..592.5, with the side tips at mid-height, 561.5. In column
// 760 the slanted edge passes between y = 540, a miss, and y = 555, a hit.
TEST_F(RegiuniButoane, ColturileSiVarfurileLuiJoaca) {
    CadruComplet();
    struct Caz {
        int x, y;
        std::int32_t asteptat;
    } cazuri[] = {
        {751, 531, Niciunul}, {751, 591, Niciunul}, {968, 531, Niciunul}, {969, 591, Niciunul},
        {751, 561, Joaca},    {969, 561, Joaca},    {766, 531, Joaca},    {860, 561, Joaca},
        {750, 562, Niciunul},   {970, 561, Niciunul}, {760, 540, Niciunul}, {760, 555, Joaca},
    };
    for (const Caz& caz : cazuri) EXPECT_EQ(ButonLaPunct(caz.x, caz.y, stare), caz.asteptat) << caz.x << "," << caz.y;
}

// Pause needs a running check, repair or download; Repair needs an idle launcher and no running
// game; Settings needs areConfig and is blocked by a busy download. The idle Descarcare row shows
// that the stage alone does not block it.
TEST_F(RegiuniButoane, ButoaneDezactivate) {
    CadruComplet();
    struct Caz {
        std::uint8_t ocupat;
        Etapa etapa;
        std::uint8_t areConfig;
        std::int32_t pauza, repara, setari;
    } cazuri[] = {
        {0, Etapa::Pregatire, 0, Niciunul, Repara, Niciunul},
        {1, Etapa::Conectare, 1, Niciunul, Niciunul, Setari},
        {1, Etapa::Verificare, 1, Pauza, Niciunul, Setari},
        {1, Etapa::Reparare, 0, Pauza, Niciunul, Niciunul},
        {1, Etapa::Descarcare, 1, Pauza, Niciunul, Niciunul},  // the run replaces files
        {1, Etapa::DescarcareLansator, 1, Niciunul, Niciunul, Setari},
        {0, Etapa::Descarcare, 1, Niciunul, Repara, Setari},
        {0, Etapa::Gata, 1, Niciunul, Repara, Setari},
        {0, Etapa::JocPornit, 1, Niciunul, Niciunul, Setari},
        {0, Etapa::Eroare, 1, Niciunul, Repara, Setari},
    };
    for (const Caz& caz : cazuri) {
        stare.ocupat = caz.ocupat;
        stare.etapa = caz.etapa;
        stare.areConfig = caz.areConfig;
        EXPECT_EQ(ButonLaPunct(510, 580, stare), caz.pauza) << NumeEtapa(caz.etapa);
        EXPECT_EQ(ButonLaPunct(600, 580, stare), caz.repara) << NumeEtapa(caz.etapa);
        EXPECT_EQ(ButonLaPunct(700, 580, stare), caz.setari) << NumeEtapa(caz.etapa);
    }
}

// An inactive region does not swallow the point: it falls through to the strip beneath.
TEST_F(RegiuniButoane, RegiuneInactivaNuSeLoveste) {
    CadruComplet();
    regiuni[Inchide].activ = false;
    EXPECT_EQ(ButonLaPunct(990, 20, stare), BaraTitlu);
}

}  // namespace
