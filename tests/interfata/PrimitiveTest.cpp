// Text measuring and drawing on baselines, shortening with the ellipsis, opacity scaling and
// the circular arrow.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "MediuGrafic.h"
#include "interfata/Primitive.h"

namespace {

// The cases pin that the alpha product is truncated and then clamped, while the low three colour
// bytes pass through. For 0.5f, 255 * 0.5 = 127.5 gives 0x7f, not 0x80. Clamping acts on the
// product rather than the factor: 0x80 with factor 3 becomes 0xff, where a factor capped at 1
// would leave 0x80. A negative factor gives alpha 0.
TEST(CuAlfa, InmultesteDoarAlfa) {
    struct Caz {
        Gdiplus::ARGB culoare;
        float factor;
        Gdiplus::ARGB asteptat;
    } cazuri[] = {
        {CuloareStinsa, 0.75f, 0xbf8f806c}, {CuloareBej, 0.5f, 0x7fbfae94}, {CuloareCrem, 1.0f, CuloareCrem},
        {CuloareAur, 7.0f, CuloareAur},     {CuloareAur, 0.0f, 0x00e2bd6e}, {CuloareAur, -1.0f, 0x00e2bd6e},
        {0x80123456, 0.5f, 0x40123456},     {0x80123456, 3.0f, 0xff123456}, {0x00123456, 2.0f, 0x00123456},
    };
    for (const Caz& caz : cazuri) EXPECT_EQ(CuAlfa(caz.culoare, caz.factor), caz.asteptat) << std::hex << caz.culoare;
}

using Primitive = CuGrafica;

// Spacing is size times the third StilText field, added after each letter including the last. With
// 10 * 0.1 = 1 unit, "AB" grows by 2 and "A" by 1, while the empty string stays at exactly 0. The
// unspaced pair has a tolerance of a whole unit, so it need not equal the sum of its letter
// widths.
TEST_F(Primitive, MasurareCuSiFaraSpatiere) {
    Panza p(200, 60);
    const StilText simplu{FontSpectral, 10.0f, 0.0f};
    const StilText spatiat{FontSpectral, 10.0f, 0.1f};
    const float a = MasoaraText(p.g, L"A", simplu);
    const float b = MasoaraText(p.g, L"B", simplu);
    ASSERT_GT(a, 0.0f);
    ASSERT_GT(b, 0.0f);
    EXPECT_NEAR(MasoaraText(p.g, L"AB", spatiat), a + b + 2.0f, 1e-4f);
    EXPECT_NEAR(MasoaraText(p.g, L"A", spatiat), a + 1.0f, 1e-4f);
    EXPECT_NEAR(MasoaraText(p.g, L"AB", simplu), a + b, 1.0f);
    EXPECT_EQ(MasoaraText(p.g, L"", spatiat), 0.0f);
    EXPECT_EQ(p.g.ultimaEroare, Gdiplus::Ok);
}

// Empty text must return width 0 and leave no ink under each alignment, even with a non-zero
// letter spacing.
TEST_F(Primitive, TextulGolNuDeseneazaNimic) {
    Panza p(100, 40);
    const StilText stil{FontCinzel, 20.0f, 0.2f};
    for (Aliniere aliniere : {AliniereStanga, AliniereDreapta, AliniereCentru}) {
        EXPECT_EQ(DeseneazaText(p.g, L"", stil, 50, 30, CuloareCrem, aliniere), 0.0f);
    }
    int s, u, d, j;
    EXPECT_FALSE(p.Cerneala(s, u, d, j, 0));
}

TEST_F(Primitive, TextulStaPeLiniaDeBaza) {
    Panza p(120, 100);
    const StilText stil{FontSpectral, 40.0f, 0.0f};
    const float latime = DeseneazaText(p.g, L"H", stil, 20, 60, 0xff000000, AliniereStanga);
    EXPECT_FLOAT_EQ(latime, MasoaraText(p.g, L"H", stil));
    int s, u, d, j;
    // The four ints start uninitialised and get their values from Cerneala, so the assertion has
    // to stop the test before they are read.
    ASSERT_TRUE(p.Cerneala(s, u, d, j));
    // H has no descender, so its lowest ink should sit on the y passed in, 60, give or take
    // antialiasing.
    EXPECT_GE(j, 58);
    EXPECT_LE(j, 60);
    EXPECT_GE(s, 20);
    // A capital's top is well below the ascent line, well above the baseline.
    EXPECT_GT(u, 60 - static_cast<int>(AscendentFont(stil)));
    EXPECT_LT(u, 40);
}

// Text must end at x = 150. One extra pixel is allowed for antialiasing, and the lower bound of
// 140 leaves room for the blank margin beside the last letter.
TEST_F(Primitive, AliniereaDreaptaSeTerminaLaX) {
    Panza p(200, 60);
    const StilText stil{FontCinzel, 24.0f, 0.0f};
    DeseneazaText(p.g, L"VOR", stil, 150, 40, 0xff000000, AliniereDreapta);
    int s, u, d, j;
    ASSERT_TRUE(p.Cerneala(s, u, d, j));
    EXPECT_LE(d, 151);
    EXPECT_GE(d, 140);
}

// Centring uses the full width, trailing space included. For letter width w, "II" measures 2w + 20
// and starts at 140 - w, so its ink is centred on 145, half a space left of the single "I" at 150.
TEST_F(Primitive, CentrulCuSpatiereEsteMutatCuJumatateDeSpatiu) {
    const StilText spatiat{FontCinzel, 20.0f, 0.5f};  // 10 units after every letter
    const StilText simplu{FontCinzel, 20.0f, 0.0f};
    Panza cuSpatiu(300, 60);
    Panza faraSpatiu(300, 60);
    DeseneazaText(cuSpatiu.g, L"II", spatiat, 150, 40, 0xff000000, AliniereCentru);
    DeseneazaText(faraSpatiu.g, L"I", simplu, 150, 40, 0xff000000, AliniereCentru);
    int s1, u1, d1, j1, s2, u2, d2, j2;
    ASSERT_TRUE(cuSpatiu.Cerneala(s1, u1, d1, j1));
    ASSERT_TRUE(faraSpatiu.Cerneala(s2, u2, d2, j2));
    EXPECT_NEAR((s1 + d1) / 2.0, (s2 + d2) / 2.0 - 5.0, 1.5);
}

TEST_F(Primitive, Abreviaza) {
    Panza p(10, 10);
    const StilText stil{FontSpectral, 13.0f, 0.0f};
    const std::wstring text = L"Muzica \u0219i efectele merg acum pe toate platformele.";
    const float latime = MasoaraText(p.g, text, stil);
    EXPECT_EQ(Abreviaza(p.g, text, stil, latime), text);
    EXPECT_EQ(Abreviaza(p.g, text, stil, latime + 50), text);
    // When not even the ellipsis fits, the result is still the ellipsis alone, never an empty
    // string.
    EXPECT_EQ(Abreviaza(p.g, text, stil, 1.0f), L"\u2026");
    EXPECT_EQ(Abreviaza(p.g, text, stil, 0.0f), L"\u2026");

    const float maxim = latime / 2;
    const std::wstring scurt = Abreviaza(p.g, text, stil, maxim);
    // At least one letter must remain before the ellipsis, which also makes back() and size() - 1
    // below valid.
    ASSERT_GE(scurt.size(), 2u);
    EXPECT_EQ(scurt.back(), L'\u2026');
    EXPECT_LE(MasoaraText(p.g, scurt, stil), maxim);
    const std::wstring prefix = scurt.substr(0, scurt.size() - 1);
    EXPECT_EQ(text.compare(0, prefix.size(), prefix), 0);
    // The kept prefix must be the longest that fits: one more character plus the ellipsis has to
    // exceed the limit.
    EXPECT_GT(MasoaraText(p.g, text.substr(0, prefix.size() + 1) + L"\u2026", stil), maxim);
}

TEST_F(Primitive, SageataCirculara) {
    Panza p(100, 100);
    DeseneazaSageataCirculara(p.g, 0xff000000, 50, 50, 20, 3);
    EXPECT_EQ(p.g.ultimaEroare, Gdiplus::Ok);
    EXPECT_GT(Alfa(p.Pixel(50, 70)), 128);  // bottom of the arc
    EXPECT_GT(Alfa(p.Pixel(30, 50)), 128);  // left
    EXPECT_GT(Alfa(p.Pixel(70, 50)), 128);  // right
    EXPECT_EQ(Alfa(p.Pixel(50, 30)), 0);    // the gap at the top
    // This point is about 23.6 from the centre (14 across, 19 up), clearly beyond the radius of
    // 20, so full ink here comes from the head and not the arc.
    EXPECT_EQ(Alfa(p.Pixel(64, 31)), 255);  // inside the arrow head
}

TEST_F(Primitive, TextulFolosesteFamiliileIncorporate) {
    Panza p(10, 10);
    const StilText stil{FontCinzelDecorative, 30.0f, 0.0f};
    const float incorporat = MasoaraText(p.g, L"Tavorin", stil);
    // Restarting with a module that has no resources makes the same role resolve to the generic
    // serif. If the first measurement had already used the fallback, both widths would match and
    // the last check would fail.
    OpresteGrafica();
    ASSERT_TRUE(PornesteGrafica(ModulFaraResurse()));
    Panza rezerva(10, 10);
    const float serif = MasoaraText(rezerva.g, L"Tavorin", stil);
    EXPECT_GT(serif, 0.0f);
    EXPECT_GT(std::abs(incorporat - serif), 2.0f);
}

using PrimitiveFaraFonturi = FaraResurse;

TEST_F(PrimitiveFaraFonturi, TextulSeDeseneazaCuSerifAldinSauObisnuit) {
    // Widths are indexed by role value, so the roles must stay within 0 to 3.
    float latimi[4] = {};
    for (std::int32_t rol : {FontCinzel, FontCinzelDecorative, FontSpectral, FontSpectralSemiBold}) {
        Panza p(200, 60);
        const StilText stil{rol, 24.0f, 0.0f};
        latimi[rol] = DeseneazaText(p.g, L"Gata de joc", stil, 10, 40, 0xff000000, AliniereStanga);
        int s, u, d, j;
        EXPECT_TRUE(p.Cerneala(s, u, d, j)) << rol;
    }
    // Roles 0, 1 and 3 fall back to bold serif, role 2 to regular serif.
    EXPECT_GT(latimi[FontSpectral], 0.0f);
    EXPECT_EQ(latimi[FontCinzel], latimi[FontCinzelDecorative]);
    EXPECT_EQ(latimi[FontCinzel], latimi[FontSpectralSemiBold]);
    // Together with the checks above, this makes all four widths positive: regular is above 0,
    // bold is above regular, and the other two equal bold.
    EXPECT_GT(latimi[FontCinzel], latimi[FontSpectral]);
}

}  // namespace
