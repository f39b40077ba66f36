// The panels drawn into bitmaps: pixels and regions that the layout fixes. The background
// picture and the logo are left out so that every panel lies on the plain window colour.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Cadre.h"
#include "interfata/Cadru.h"
#include "interfata/ResurseGrafice.h"
#include "interfata/StariExemplu.h"
#include "prezentare/Texte.h"

namespace {

const Gdiplus::ARGB fundalFereastra = CuloareFundal;

class Panouri : public CuGrafica {
protected:
    // The base class goes first because it starts GDI+; the two pictures are dropped afterwards,
    // before any frame is drawn.
    void SetUp() override {
        CuGrafica::SetUp();
        imagineFundal.Reseteaza();
        imagineSigla.Reseteaza();
    }
    // Puts the real clock back for the tests that follow, since the sweep test swaps in TickFals.
    // Doing it here covers a test body that ends early on a fatal assertion too.
    void TearDown() override {
        citesteTick = GetTickCount;
        CuGrafica::TearDown();
    }
    // Hides the free function of the same name, hence the leading ::. The regions in the shared
    // cache describe the latest frame, so read them before drawing another; an Imagine holds its
    // own pixels and stays comparable with later frames.
    Imagine Randeaza(const StareAfisata& s) { return ::Randeaza(s, cache); }
};

// A running download with a determinate bar, the state in which procent alone sets the length of
// the fill.
StareAfisata StareProgres(int procent) {
    StareAfisata s;
    s.etapa = Etapa::Descarcare;
    s.ocupat = 1;
    s.progresNedeterminat = 0;
    s.procent = procent;
    return s;
}

// A near-white, slightly warm colour, as on the head of the progress bar; the gold of the fill has
// too little blue to pass.
bool Luminos(Gdiplus::ARGB c) { return Rosu(c) > 235 && Verde(c) > 215 && Albastru(c) > 180; }
// Tells gold by hue and not by brightness: red must exceed blue by more than 50, which greys and
// whites never do.
bool Auriu(Gdiplus::ARGB c) { return Rosu(c) - Albastru(c) > 50; }

// ---- progress bar ----

TEST_F(Panouri, BaraSeUmplePanaLaValoareCuCapulDoarSub100) {
    // The frame at 0 percent serves as the picture of the bare track that later frames are
    // compared with.
    const Imagine gol = Randeaza(StareProgres(0));
    for (int valoare : {0, 37, 62, 99, 100}) {
        SCOPED_TRACE(valoare);
        const Imagine cadru = Randeaza(StareProgres(valoare));
        // The fill starts at x = 31 and grows 6.9 units per percent: 62 ends at 458.8 and 100 at
        // 721.
        const float capat = 31 + static_cast<float>(valoare) * 6.9f;
        // Past the end (and past the glow) the track is untouched.
        EXPECT_LE(DiferentaCulori(cadru.La(capat + 9, 564.0f), gol.La(capat + 9, 564.0f)), 2);
        if (valoare > 0) {
            // 2.5 units before the end lies within the fill even for the shortest bar tested. Gold
            // alone would not prove a fill, so the pixel must also differ strongly from the bare
            // track.
            EXPECT_TRUE(Auriu(cadru.La(capat - 2.5f, 564.0f)));
            EXPECT_GT(DiferentaCulori(cadru.La(capat - 2.5f, 564.0f), gol.La(capat - 2.5f, 564.0f)), 100);
        } else {
            EXPECT_LE(DiferentaCulori(cadru.La(31.0f, 564.0f), gol.La(31.0f, 564.0f)), 0);
        }
        // The head stands above the bar at its end.
        EXPECT_EQ(Luminos(cadru.La(capat + 0.5f, 558.5f)), valoare > 0 && valoare < 100);
    }
}

// The time that TickFals returns. TickFals has the signature of GetTickCount so that it can stand
// in for it in citesteTick.
DWORD tickFals = 0;
DWORD WINAPI TickFals() { return tickFals; }

TEST_F(Panouri, BaleiajulNedeterminatSeMutaIntreCadre) {
    StareAfisata s = StareProgres(0);
    s.progresNedeterminat = 1;
    const Imagine gol = Randeaza(StareProgres(0));
    // The middle of the 151.8-unit light, t ms into its 1.6 s period.
    const auto mijloc = [](DWORD t) { return (static_cast<float>(t) / 1600.0f) * 841.8f - 120.8f + 75.9f; };
    // Draws s as it looks scurs milliseconds after momentPornire. The sum is unsigned and may wrap
    // past zero.
    const auto cadruLa = [this, &s](DWORD scurs) {
        tickFals = momentPornire + scurs;
        return Randeaza(s);
    };
    citesteTick = TickFals;
    // The start lies 256 ms before the wrap, so 400 ms later the counter reads 144. The sweep is
    // right only if elapsed time is taken as an unsigned difference, which still gives 400.
    momentPornire = 0xFFFFFF00u;  // the tick counter wraps during the test

    // The centres fall at about 165.6 and 586.5, much further apart than the light is wide. Each
    // frame can therefore be lit at its own centre while the other still shows bare track.
    const float x1 = mijloc(400), x2 = mijloc(1200);
    const Imagine primul = cadruLa(400);
    const Imagine alDoilea = cadruLa(1200);
    EXPECT_GT(DiferentaCulori(primul.La(x1, 564.0f), gol.La(x1, 564.0f)), 80);
    EXPECT_LE(DiferentaCulori(primul.La(x2, 564.0f), gol.La(x2, 564.0f)), 2);
    EXPECT_GT(DiferentaCulori(alDoilea.La(x2, 564.0f), gol.La(x2, 564.0f)), 80);
    EXPECT_LE(DiferentaCulori(alDoilea.La(x1, 564.0f), gol.La(x1, 564.0f)), 2);
    // A whole period later the light is back where it was.
    EXPECT_GT(DiferentaCulori(cadruLa(400 + 1600).La(x1, 564.0f), gol.La(x1, 564.0f)), 80);
}

// ---- server panel ----

TEST_F(Panouri, PunctulDeStareArataServerul) {
    struct Caz {
        std::uint8_t incarcata, online;
        std::uint32_t culoare;
    };
    // The first case sets online without a loaded status and expects a colour different from the
    // online one: the flag counts for nothing until stareIncarcata is set.
    for (const Caz& c : {Caz{0, 1, 0xff8a8074}, Caz{1, 1, 0xff5bd18b}, Caz{1, 0, 0xffe25440}}) {
        StareAfisata s;
        s.stareIncarcata = c.incarcata;
        s.serverOnline = c.online;
        EXPECT_LE(DiferentaCulori(Randeaza(s).La(711.5f, 135.0f), c.culoare), 2) << std::hex << c.culoare;
    }
}

TEST_F(Panouri, InaltimeaPanouluiSiButoaneleDeLegaturaUrmeazaCanalele) {
    struct Caz {
        int canale;
        float inaltime, butoane;
    };
    // Channels add 28 units each, plus 7 once there is at least one: 164 + 7 + 3 * 28 = 255, and
    // with twelve 507. The link buttons start 17 units below the panel's height value, as in 255 +
    // 17 = 272.
    for (const Caz& c : {Caz{0, 164, 181}, Caz{3, 255, 272}, Caz{12, 507, 524}}) {
        SCOPED_TRACE(c.canale);
        StareAfisata s;
        s.stareIncarcata = 1;
        s.serverOnline = 1;
        for (int i = 0; i < c.canale; ++i) s.canale.push_back({"Canal " + std::to_string(i + 1), 0.3f});
        const Imagine cadru = Randeaza(s);
        // The panel's top edge is at 72, so three channels put the bottom at 327.
        const float jos = 72 + c.inaltime;
        // The outer border is the panel's last row (the frame's pixel offset puts a 1-unit line
        // at jos - 0.5 on pixel row jos); below it the window colour shows again.
        EXPECT_GT(DiferentaCulori(cadru.La(735.0f, jos), fundalFereastra), 15);
        // One row higher is the panel's own fill, which is close to the window colour but need not
        // equal it, hence the tolerance of 8 here and of 0 below the border.
        EXPECT_LE(DiferentaCulori(cadru.La(735.0f, jos - 1), fundalFereastra), 8);
        EXPECT_EQ(DiferentaCulori(cadru.La(735.0f, jos + 1), fundalFereastra), 0);
        const IdButon butoane[3] = {Site, Discord, Cont};
        for (int i = 0; i < 3; ++i) {
            // Buttons are 76 wide at a pitch of 84, leaving gaps of 8; the third ends at 707 + 168
            // + 76 = 951, the right edge that the channel labels share.
            const RegiuneButon& r = cache.regiuni[butoane[i]];
            EXPECT_TRUE(r.activ);
            EXPECT_FLOAT_EQ(r.dreptunghi.x, 707.0f + 84.0f * static_cast<float>(i));
            EXPECT_FLOAT_EQ(r.dreptunghi.y, c.butoane);
            EXPECT_FLOAT_EQ(r.dreptunghi.latime, 76.0f);
            EXPECT_FLOAT_EQ(r.dreptunghi.inaltime, 34.0f);
        }
    }
}

TEST_F(Panouri, BareleDeIncarcareSiEtichetele) {
    struct Caz {
        float incarcare, latime;
        IdText eticheta;
        std::uint32_t culoare;
    };
    // The track is 138 units long. Half load fills 69 and 0.85 fills 117.3; a load above 1 is held
    // at the full 138, and zero still shows a stub of 3 percent, 4.14 units. The label and its
    // colour change with the load.
    const Caz cazuri[] = {{0.0f, 4.14f, TextLiber, CuloareStinsa},
                          {0.5f, 69.0f, TextAglomerat, CuloareAur},
                          {0.85f, 117.3f, TextPlin, CuloareAccent},
                          {1.7f, 138.0f, TextPlin, CuloareAccent}};
    const StilText stil{FontSpectral, 12.5f, 0.0f};
    for (int limba : {0, 1}) {
        StareAfisata s;
        s.limba = limba;
        s.stareIncarcata = 1;
        // Channels are added in the order of cazuri, so the index of a case is also its row in the
        // panel.
        for (const Caz& c : cazuri) s.canale.push_back({"Canal", c.incarcare});
        const Imagine cadru = Randeaza(s);
        for (std::size_t i = 0; i < 4; ++i) {
            const Caz& c = cazuri[i];
            SCOPED_TRACE(std::to_string(limba) + " " + std::to_string(c.incarcare));
            // Rows are 28 apart from y = 164, and 9.5 further down lies within the bar; the second
            // row is probed at 201.5.
            const float y = 164 + 28 * static_cast<float>(i) + 9.5f;
            const float capat = 769 + c.latime;
            // Gold just before the end and none just after it pins the bar's length to within 1.5
            // units.
            EXPECT_TRUE(Auriu(cadru.La(capat - 1.5f, y)));
            EXPECT_FALSE(Auriu(cadru.La(capat + 1.5f, y)));

            // The label's baseline, 13 units below the top of the row: 177 for the first channel.
            const int baza = 164 + 28 * static_cast<int>(i) + 13;
            // Long labels reach over the track's end, never over the bar.
            const Intindere cerneala =
                Cerneala(cadru, static_cast<int>(std::max(capat + 4, 860.0f)), baza - 11, 956, baza + 4);
            // Labels are right-aligned at 951, so a wider text in one language starts further
            // left; measuring it here avoids fixed positions for each language.
            const float latime = Latime(TextInterfata(c.eticheta, limba), stil);
            EXPECT_NEAR(cerneala.primul, 951 - latime, 2.5);
            EXPECT_LE(cerneala.ultim, 951);
            // Some pixel of the label has the colour of its load.
            int celMaiAproape = 255;
            for (int x = cerneala.primul; x <= cerneala.ultim; ++x)
                for (int yy = baza - 11; yy < baza + 4; ++yy)
                    celMaiAproape = std::min(celMaiAproape, DiferentaCulori(cadru.La(x, yy), c.culoare));
            // Thin antialiased strokes blend with what lies under them, so the closest pixel has
            // to come near the colour and not match it.
            EXPECT_LE(celMaiAproape, 40);
        }
    }
}

TEST_F(Panouri, NumeleDeCanalSeScurteazaLaCh) {
    struct Caz {
        const char* nume;
        const wchar_t* aratat;
    };
    // The word shortens only when a number follows it, and the match is case-sensitive beyond the
    // first letter: canal 3 becomes CH 3, CANAL 4 stays as it is. A bare Canal has no number to
    // keep and is shown whole.
    const Caz cazuri[] = {{"Canal 1", L"CH 1"}, {"Channel 2", L"CH 2"}, {"canal 3", L"CH 3"},
                          {"CANAL 4", L"CANAL 4"}, {"Canal", L"Canal"}};
    StareAfisata s;
    s.stareIncarcata = 1;
    for (const Caz& c : cazuri) s.canale.push_back({c.nume, 0.1f});
    const Imagine cadru = Randeaza(s);
    const StilText stil{FontSpectral, 12.5f, 0.0f};
    for (std::size_t i = 0; i < std::size(cazuri); ++i) {
        SCOPED_TRACE(cazuri[i].nume);
        const int baza = 164 + 28 * static_cast<int>(i) + 13;
        // The box stops at 768, just short of the load track that begins at 769, so the bar cannot
        // be taken for ink of the name.
        const Intindere cerneala = Cerneala(cadru, 700, baza - 11, 768, baza + 4);
        // The text cannot be read back from pixels, so its width identifies it: the name starts at
        // 707 and must end where the expected string would. ultim is the last inked column, hence
        // the + 1.
        EXPECT_NEAR(cerneala.ultim + 1, 707 + Latime(cazuri[i].aratat, stil), 2.5);
    }
}

// ---- news column ----

TEST_F(Panouri, IncapDoarStirileCareSeTerminaDeasupraLui492) {
    StareAfisata s;
    s.noutatiIncarcate = 1;
    const std::string corp =
        "Un text destul de lung cat sa ocupe doua randuri in coloana de noutati, dar nu trei: "
        "cuvinte, cuvinte si iar cuvinte.";
    for (int i = 0; i < 4; ++i) s.noutati.push_back({"0" + std::to_string(i + 1) + " NOI", "Titlu", corp, "", "", ""});
    const Imagine cadru = Randeaza(s);
    // Two body lines of 18.84, 23 units of heading and a gap of 12 make 72.68 per item. The fourth
    // starts at 457.7 and its second body line would sit near 512, below the limit of 492, while
    // the third has that line near 440.
    const float pas = 2 * 18.84f + 23 + 12;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const float sus = 239.7f + pas * static_cast<float>(i);
        // The gold date label, and ink on the second body line.
        EXPECT_EQ(Auriu(cadru.La(36.0f, sus + 3)), i < 3);
        const int rand2 = static_cast<int>(sus + 36 + 18.84f);
        // Column 100 lies inside the text and is the reference for its row. That does no harm,
        // since a row with text differs from it somewhere whether the column is ink or background.
        // The check also confirms that the body wraps to a second line.
        EXPECT_EQ(Cerneala(cadru, 100, rand2 - 9, 504, rand2 + 3).Goala(), i == 3);
    }
}

// ---- detail line and buttons ----

TEST_F(Panouri, DetaliulLungSeTaieCaSegmenteleSaRamanaLaStangaButoanelor) {
    for (int limba : {0, 1}) {
        SCOPED_TRACE(limba);
        StareAfisata s = StareDescarcare(limba);
        // A name far too long for the line forces the cut, while the sizes, speed and time left
        // from StareDescarcare must survive it.
        s.elementCurent = std::string(200, 'x');
        const Imagine cadru = Randeaza(s);
        const float butoane = cache.regiuni[Pauza].dreptunghi.x + 3;  // the pause icon's left edge
        const Intindere cerneala = Cerneala(cadru, 29, 579, static_cast<int>(butoane), 594);
        // Four segments: the name, sizes, speed and time left, the last ending at most 16 units
        // before the buttons, less only what the name's last cut letter left free.
        EXPECT_LE(cerneala.ultim, butoane - 16);
        EXPECT_GE(cerneala.ultim, butoane - 16 - 12);
        // Between the ink and the buttons nothing is drawn.
        EXPECT_TRUE(Cerneala(cadru, static_cast<int>(butoane) - 15, 579, static_cast<int>(butoane) - 1, 594).Goala());
    }
}

struct Continut {
    Intindere x;
    // A sus of 0 means that no ink has been met yet; it cannot be mistaken for a real row because
    // the scan starts at 540.
    int sus = 0, jos = -1;
};

// The dark ink of the hexagon's icon and label.
Continut ContinutJoaca(const Imagine& cadru) {
    Continut c;
    // An inverted range, so that the first dark pixel sets both ends through min and max. With no
    // dark pixel it stays inverted and Goala() holds.
    c.x = {1000, -1};
    for (int y = 540; y < 585; ++y)
        for (int x = 768; x < 952; ++x) {
            if (DiferentaCulori(cadru.La(x, y), CuloareMaroInchis) > 60) continue;
            c.x.primul = std::min(c.x.primul, x);
            c.x.ultim = std::max(c.x.ultim, x);
            // Rows are scanned from the top, so the first hit fixes sus and the last one leaves
            // its row in jos.
            if (c.sus == 0) c.sus = y;
            c.jos = y;
        }
    return c;
}

// The plain sum of the channels, from 0 to 765, used to rank pixels by brightness.
int Luminozitate(Gdiplus::ARGB c) { return Rosu(c) + Verde(c) + Albastru(c); }

// The same tolerance as in ContinutJoaca; change both together or the icon checks and the measured
// bounds will disagree on what is ink.
bool Inchis(Gdiplus::ARGB c) { return DiferentaCulori(c, CuloareMaroInchis) <= 60; }

TEST_F(Panouri, ButonulJoacaReincearcaEtichetaIcoanaSiApasarea) {
    struct Caz {
        Etapa etapa;
        int limba;
        IdText eticheta;
        bool sageata;
    };
    // Gata shows the play triangle and Eroare the circular arrow with the retry label. Both
    // languages run because the width of the label decides the font size and the position.
    const Caz cazuri[] = {{Etapa::Gata, 0, TextJoaca, false},
                          {Etapa::Gata, 1, TextJoaca, false},
                          {Etapa::Eroare, 0, TextReincearca, true},
                          {Etapa::Eroare, 1, TextReincearca, true}};
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(std::string(NumeEtapa(c.etapa)) + " " + std::to_string(c.limba));
        StareAfisata s;
        s.etapa = c.etapa;
        s.limba = c.limba;
        const Continut liber = ContinutJoaca(Randeaza(s));
        // Icon and label are centred in the box; the label keeps its trailing letter space.
        StilText stil{FontCinzel, 19.0f, 0.24f};
        float w = Latime(TextInterfata(c.eticheta, c.limba), stil);
        // Repeats the fitting rule of the button: 27 units for the icon and its gap plus the label
        // must fit in 176, and the font shrinks by 0.5 at a time, at most 16 times, so never below
        // 11.
        for (int i = 0; i < 16 && w + 27 > 176; ++i) {
            stil.marime -= 0.5f;
            w = Latime(TextInterfata(c.eticheta, c.limba), stil);
        }
        // Centres the content in a box 220 wide that starts at 750. A label of 100 units gives
        // (220 - 127) / 2 + 750 = 796.5 as the icon's left edge.
        const float x0 = (220 - (w + 27)) / 2 + 750;
        EXPECT_NEAR(liber.x.primul, x0 + 0.5f, 1.5);
        // The letter space after the last letter counts in w but carries no ink, so it is taken
        // off: 4.56 units at size 19.
        EXPECT_NEAR(liber.x.ultim, x0 + 27 + w - stil.marime * 0.24f, 3.0);

        const Imagine cadru = Randeaza(s);
        // The play triangle is solid at its middle; the circular arrow is open there.
        EXPECT_EQ(Inchis(cadru.La(x0 + 6, 560.5f)), !c.sageata);
        if (c.sageata) {
            EXPECT_TRUE(Inchis(cadru.La(x0 + 1.5f, 561.5f)));
        }

        // Pressed and hovered are set together, as when the mouse button is held over the hexagon.
        // The content must move down by one row and keep its columns.
        s.butonApasat = Joaca;
        s.butonSubCursor = Joaca;
        const Continut apasat = ContinutJoaca(Randeaza(s));
        EXPECT_EQ(apasat.sus, liber.sus + 1);
        EXPECT_EQ(apasat.jos, liber.jos + 1);
        EXPECT_EQ(apasat.x.primul, liber.x.primul);
        EXPECT_EQ(apasat.x.ultim, liber.x.ultim);
    }
}

TEST_F(Panouri, ButonulJoacaNuReactioneazaInTimpulDescarcarii) {
    StareAfisata s = StareProgres(40);
    // The reference is drawn before the cursor and press are set, so the two frames differ in
    // nothing but those fields. The points probed are spread across the hexagon at one height.
    const Imagine liber = Randeaza(s);
    s.butonSubCursor = Joaca;
    s.butonApasat = Joaca;
    const Imagine apasat = Randeaza(s);
    for (float x : {760.0f, 860.0f, 940.0f}) EXPECT_EQ(DiferentaCulori(liber.La(x, 540.0f), apasat.La(x, 540.0f)), 0);
}

// ---- title bar ----

// The brightest pixel in [x0, x1) x [y0, y1); by default the title's text rows.
Gdiplus::ARGB CelMaiLuminos(const Imagine& cadru, float x0, float x1, int y0 = 14, int y1 = 30) {
    // Zero has a brightness of 0, so any pixel that is not black replaces it; an empty box returns
    // it unchanged. Among equally bright pixels the first one found is kept.
    Gdiplus::ARGB maxim = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
            const Gdiplus::ARGB c = cadru.La(x, y);
            if (Luminozitate(c) > Luminozitate(maxim)) maxim = c;
        }
    return maxim;
}

TEST_F(Panouri, ComutatorulDeLimbaColoreazaLimbaActivaSiNuSeMuta) {
    const StilText stil{FontSpectral, 12.0f, 0.08f};
    const float latimeEn = Latime(L"EN", stil);
    // The switch is laid out leftwards from its right edge at 914.5: EN, the separator, then RO. A
    // change of font or letter spacing therefore moves RO most.
    const float xEn = 914.5f - latimeEn;
    const float xRo = xEn - Latime(L" | ", stil) - Latime(L"RO", stil);
    const Gdiplus::ARGB aur = CuloareAur;

    std::vector<Dreptunghi> regiuni;
    for (int limba : {0, 1}) {
        SCOPED_TRACE(limba);
        StareAfisata s;
        s.limba = limba;
        const Imagine cadru = Randeaza(s);
        // The rectangle is copied here, before the hovered frame rewrites the regions, and
        // compared after the loop to prove that changing the language moves nothing.
        regiuni.push_back(cache.regiuni[Limba].dreptunghi);
        // The text is brighter than the bar behind it and its edges are blends of both, so the
        // brightest pixel stands for the text colour.
        const Gdiplus::ARGB ro = CelMaiLuminos(cadru, xRo, xRo + Latime(L"RO", stil));
        const Gdiplus::ARGB en = CelMaiLuminos(cadru, xEn, 914.5f);
        EXPECT_LE(DiferentaCulori(limba == 0 ? ro : en, aur), 40);
        EXPECT_GT(DiferentaCulori(limba == 0 ? en : ro, aur), 60);

        // Under the cursor the inactive code turns beige.
        s.butonSubCursor = Limba;
        const Imagine subCursor = Randeaza(s);
        const Gdiplus::ARGB inactiv = limba == 0 ? CelMaiLuminos(subCursor, xEn, 914.5f)
                                           : CelMaiLuminos(subCursor, xRo, xRo + Latime(L"RO", stil));
        EXPECT_GT(Luminozitate(inactiv), Luminozitate(limba == 0 ? en : ro) + 60);
    }
    // The clickable area reaches 4 units past the text on either side, which makes it 8 wider than
    // the text.
    EXPECT_FLOAT_EQ(regiuni[0].x, xRo - 4);
    EXPECT_FLOAT_EQ(regiuni[0].latime, 914.5f - xRo + 8);
    EXPECT_FLOAT_EQ(regiuni[0].x, regiuni[1].x);
    EXPECT_FLOAT_EQ(regiuni[0].y, regiuni[1].y);
    EXPECT_FLOAT_EQ(regiuni[0].latime, regiuni[1].latime);
    EXPECT_FLOAT_EQ(regiuni[0].inaltime, regiuni[1].inaltime);
}

TEST_F(Panouri, RandulDeButoaneEstompeazaCeNuSePoateApasa) {
    struct Caz {
        const char* nume;
        Etapa etapa;
        std::uint8_t ocupat, areConfig;
        std::int32_t subCursor;
        bool pauza, repara, setari;
    };
    // Pause needs work in progress. Repair needs the launcher idle and the game closed. Settings
    // need config.exe and are shut during a download but not during verification. The last two
    // rows show that hovering brightens an enabled button and leaves a disabled one dim.
    const Caz cazuri[] = {
        {"ready", Etapa::Gata, 0, 1, Niciunul, false, true, true},
        {"download", Etapa::Descarcare, 1, 1, Niciunul, true, false, false},  // files are being replaced
        {"verification", Etapa::Verificare, 1, 1, Niciunul, true, false, true},
        {"game running", Etapa::JocPornit, 0, 1, Niciunul, false, false, true},
        {"no config.exe", Etapa::Gata, 0, 0, Niciunul, false, true, false},
        {"repair hovered", Etapa::Gata, 0, 1, Repara, false, true, true},
        {"disabled pause hovered", Etapa::Gata, 0, 1, Pauza, false, true, true},
    };
    for (const Caz& c : cazuri) {
        SCOPED_TRACE(c.nume);
        StareAfisata s;
        s.etapa = c.etapa;
        s.ocupat = c.ocupat;
        s.areConfig = c.areConfig;
        s.progresNedeterminat = 0;
        s.butonSubCursor = c.subCursor;
        const Imagine cadru = Randeaza(s);
        const std::pair<IdButon, bool> butoane[3] = {{Pauza, c.pauza}, {Repara, c.repara}, {Setari, c.setari}};
        for (const auto& [id, activ] : butoane) {
            SCOPED_TRACE(id);
            // A reference into the cache, valid for this frame because nothing is drawn before the
            // checks on it are done.
            const Dreptunghi& d = cache.regiuni[id].dreptunghi;
            EXPECT_TRUE(cache.regiuni[id].activ);  // drawn and registered even when disabled
            // The label, right of the 10-unit icon box and its 4-unit gap (where the arrow's head
            // overlaps its arc, translucent strokes add up).
            const Gdiplus::ARGB luminos = CelMaiLuminos(cadru, d.x + 3 + 14, d.x + d.latime, 578, 594);
            // Disabled is tested first, so a hovered but disabled button must stay under 70
            // percent of beige. The enabled ones must match cream under the cursor and beige
            // otherwise.
            if (!activ)
                EXPECT_LT(Luminozitate(luminos), Luminozitate(CuloareBej) * 7 / 10);
            else if (id == c.subCursor)
                EXPECT_LE(DiferentaCulori(luminos, CuloareCrem), 30);
            else
                EXPECT_LE(DiferentaCulori(luminos, CuloareBej), 30);
            // The hit test answers only for what the look offers.
            EXPECT_EQ(ButonLaPunct(static_cast<int>(d.x + d.latime - 6), 586, s, cache), activ ? id : Niciunul);
        }
    }
}

// ---- every text from the table of the frame's language ----

struct TextAsteptat {
    std::wstring text;
    StilText stil;
    // x is the left edge, the right edge or the centre of the text, depending on aliniere; baza is
    // the baseline.
    float x, baza;
    Aliniere aliniere;
};

// Where each text of a frame must end, in the language of stare.
std::vector<TextAsteptat> TexteleCadrului(const StareAfisata& s, const CacheCadru& cache) {
    // Call this after drawing s into the same cache: the link and action texts are placed from the
    // regions of that frame.
    const int l = s.limba;
    const StilText titluBara{FontSpectral, 12.0f, 0.08f};
    // The left end of the language switch, where the version text must finish. It rests on the
    // same font and spacing as the switch.
    const float xRo = 914.5f - Latime(L"EN", titluBara) - Latime(L" | ", titluBara) - Latime(L"RO", titluBara);
    std::vector<TextAsteptat> texte = {
        {std::wstring(TextInterfata(TextVersiune, l)) + L" 0.2.50 · ", titluBara, xRo, 26, AliniereDreapta},
        {TextInterfata(TextNoutati, l), {FontCinzel, 10.0f, 0.38f}, 34, 223.7f, AliniereStanga},
        {TextInterfata(TextServer, l), {FontCinzel, 11.0f, 0.22f}, 707, 104, AliniereStanga},
        {TextInterfata(TextOnline, l), {FontSpectralSemiBold, 17.0f, 0}, 725, 140, AliniereStanga},
        {L"312 " + std::wstring(TextInterfata(TextInJoc, l)), {FontSpectral, 13.0f, 0}, 951, 139, AliniereDreapta},
        {TextInterfata(TextLiber, l), {FontSpectral, 12.5f, 0}, 951, 177, AliniereDreapta},
    };
    const IdText legaturi[3] = {TextSite, TextDiscord, TextCont};
    // A link button is 76 wide from 707, so its centre is 745, and the next ones follow at 84. The
    // three share one row, so the region of Site gives the height for the others too.
    for (int i = 0; i < 3; ++i)
        texte.push_back({TextInterfata(legaturi[i], l), {FontCinzel, 10.0f, 0.16f}, 745.0f + 84.0f * static_cast<float>(i),
                         cache.regiuni[Site].dreptunghi.y + 20, AliniereCentru});
    const IdText rand[3] = {TextSetari, TextRepara, s.inPauza ? TextReia : TextPauza};
    const IdButon butoane[3] = {Setari, Repara, Pauza};
    for (int i = 0; i < 3; ++i) {
        // The text ends 3 units inside the region's right edge, so right alignment finds it
        // without knowing the width of the icon.
        const Dreptunghi& d = cache.regiuni[butoane[i]].dreptunghi;
        texte.push_back({TextInterfata(rand[i], l), {FontSpectral, 12.5f, 0}, d.x + d.latime - 3, 590.5f, AliniereDreapta});
    }
    return texte;
}

TEST_F(Panouri, FiecareTextVineDinTabelulLimbiiStarii) {
    struct Caz {
        StareAfisata stare;
        IdText linieStare;
        std::wstring detaliu;
    };
    for (int limba : {0, 1}) {
        SCOPED_TRACE(limba);
        StareAfisata gata = StareGata(limba);
        // One lightly loaded channel, so that the single expected channel label is the free one,
        // on the first row at baseline 177.
        gata.canale = {{"Canal 1", 0.1f}};
        StareAfisata pauza = StarePauza(limba);
        pauza.canale = gata.canale;
        pauza.elementCurent = "a";
        const Caz cazuri[] = {{gata, TextGataDeJoc, TextInterfata(TextTotulLaZi, limba)},
                              {pauza, TextDescarcareInPauza, L""}};
        for (const Caz& c : cazuri) {
            // Drawing comes before TexteleCadrului, which reads the button regions this call
            // leaves in the cache.
            const Imagine cadru = Randeaza(c.stare);
            std::vector<TextAsteptat> texte = TexteleCadrului(c.stare, cache);
            texte.push_back({TextInterfata(c.linieStare, limba), {FontSpectralSemiBold, 16.0f, 0}, 30, 543.5f,
                             AliniereStanga});
            // An empty detaliu means that the detail line of the case is not checked, as for the
            // paused download.
            if (!c.detaliu.empty())
                texte.push_back({c.detaliu, {FontSpectral, 12.5f, 0}, 30, 590.5f, AliniereStanga});
            for (const TextAsteptat& t : texte) {
                // Narrowing the wide characters garbles diacritics, but the string serves only to
                // name the text in a failure message.
                SCOPED_TRACE(std::string(t.text.begin(), t.text.end()));
                // The full width, trailing space included, decides where an aligned text starts;
                // the ink is measured separately because it ends sooner.
                const float w = Latime(t.text, t.stil);
                // Ink ends before a trailing space and the last letter space.
                const std::wstring faraSpatiu = t.text.substr(0, t.text.find_last_not_of(L' ') + 1);
                const float latimeCerneala = Latime(faraSpatiu, t.stil) - t.stil.marime * t.stil.spatiere;
                const float stanga = t.aliniere == AliniereStanga    ? t.x
                                     : t.aliniere == AliniereDreapta ? t.x - w
                                                                     : t.x - w / 2;
                // The box covers 0.8 of the font size above the baseline and about a row below it:
                // size 16 at 543.5 gives rows 530 to 543.
                const int sus = static_cast<int>(t.baza - t.stil.marime * 0.8f);
                const int jos = static_cast<int>(t.baza + 1);
                // Starting 2 pixels early puts the reference column on background, so that the
                // first letter is seen as ink.
                const Intindere cerneala = Cerneala(cadru, static_cast<int>(stanga) - 2, sus,
                                                    static_cast<int>(stanga + latimeCerneala) + 3, jos);
                // Fatal, because an empty range holds the placeholder columns 1 and 0 and the
                // position checks after it would mean nothing.
                ASSERT_FALSE(cerneala.Goala());
                EXPECT_NEAR(cerneala.primul, stanga, 2.5);
                EXPECT_NEAR(cerneala.ultim + 1, stanga + latimeCerneala, 2.5);
            }
        }
    }
}

}  // namespace
