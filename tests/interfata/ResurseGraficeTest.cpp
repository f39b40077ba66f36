// Start and stop of the drawing resources, the embedded families, and the fallbacks when the
// module carries none of them.
#include <gtest/gtest.h>

#include <string>

#include "MediuGrafic.h"

using namespace Gdiplus::DllExports;

namespace {

// Returns an empty name for a null family or a failed lookup, so a comparison with an expected
// name fails cleanly instead of crashing the run.
std::wstring Nume(Gdiplus::GpFontFamily* familie) {
    WCHAR nume[LF_FACESIZE] = {};
    if (familie == nullptr || GdipGetFamilyName(familie, nume, LANG_NEUTRAL) != Gdiplus::Ok) return L"";
    return nume;
}

// One row per role, used by both the embedded and the fallback tests. The two style columns differ
// only for Spectral SemiBold: its embedded family is asked for as regular, while the generic serif
// stands in for it as bold.
struct CazFamilie {
    std::int32_t rol;
    const wchar_t* nume;
    std::int32_t stil;  // embedded
    std::int32_t stilRezerva;  // generic serif
};
const CazFamilie familii[] = {
    {FontCinzel, L"Cinzel", Gdiplus::FontStyleBold, Gdiplus::FontStyleBold},
    {FontCinzelDecorative, L"Cinzel Decorative", Gdiplus::FontStyleBold, Gdiplus::FontStyleBold},
    {FontSpectral, L"Spectral", Gdiplus::FontStyleRegular, Gdiplus::FontStyleRegular},
    {FontSpectralSemiBold, L"Spectral SemiBold", Gdiplus::FontStyleRegular, Gdiplus::FontStyleBold},
};

using ResurseGrafice = CuGrafica;

TEST_F(ResurseGrafice, FiecareRolAreFamiliaIncorporata) {
    for (const CazFamilie& caz : familii) {
        // Starting from -1, which is no expected style, exposes a FamilieFont that forgets to
        // write its output.
        std::int32_t stil = -1;
        Gdiplus::GpFontFamily* familie = FamilieFont(caz.rol, stil);
        EXPECT_EQ(Nume(familie), caz.nume);
        EXPECT_EQ(stil, caz.stil) << caz.rol;
        // The name alone does not rule out the fallback path, so the pointer is also compared with
        // the generic family.
        EXPECT_NE(familie, FamilieSerifGenerica());
    }
}

TEST_F(ResurseGrafice, ImaginileSuntDecodate) {
    // Both images are asserted first because Get() is handed to GDI+ below.
    ASSERT_TRUE(imagineFundal);
    ASSERT_TRUE(imagineSigla);
    UINT latime = 0, inaltime = 0;
    GdipGetImageWidth(imagineFundal.Get(), &latime);
    GdipGetImageHeight(imagineFundal.Get(), &inaltime);
    EXPECT_EQ(latime, 2000u);
    EXPECT_EQ(inaltime, 1240u);
    GdipGetImageWidth(imagineSigla.Get(), &latime);
    GdipGetImageHeight(imagineSigla.Get(), &inaltime);
    EXPECT_EQ(latime, 912u);
    EXPECT_EQ(inaltime, 410u);
}

// The values lie on both sides of the valid range 0 to 3. They must give the regular generic serif
// even while the embedded families are loaded.
TEST_F(ResurseGrafice, RolNecunoscutFolosesteSerifObisnuit) {
    for (std::int32_t rol : {-1, 4, 99}) {
        std::int32_t stil = -1;
        EXPECT_EQ(FamilieFont(rol, stil), FamilieSerifGenerica());
        EXPECT_EQ(stil, Gdiplus::FontStyleRegular);
    }
}

// A missing id and data that does not decode as an image both end in an empty result.
TEST_F(ResurseGrafice, ResursaAbsentaDaImagineGoala) {
    EXPECT_FALSE(ImagineDinResursa(GetModuleHandleW(nullptr), 299));
    // A font resource is no image.
    EXPECT_FALSE(ImagineDinResursa(GetModuleHandleW(nullptr), ResursaFontCinzel));
}

// Stopping must release the images and the font collection, yet FamilieFont must still answer,
// with the same pointer as FamilieSerifGenerica. A second stop must do no harm, and a later start
// must rebuild both the image and the family lookup.
TEST_F(ResurseGrafice, OpresteDeDouaOriApoiPornesteDinNou) {
    OpresteGrafica();
    EXPECT_FALSE(imagineFundal);
    EXPECT_FALSE(colectieFonturi);
    std::int32_t stil = -1;
    EXPECT_EQ(FamilieFont(FontCinzel, stil), FamilieSerifGenerica());
    OpresteGrafica();
    ASSERT_TRUE(PornesteGrafica(GetModuleHandleW(nullptr)));
    EXPECT_TRUE(imagineFundal);
    EXPECT_EQ(Nume(FamilieFont(FontCinzel, stil)), L"Cinzel");
}

using ResurseGraficeAbsente = FaraResurse;

TEST_F(ResurseGraficeAbsente, FiecareRolCadePeSerifCuStilulTabelului) {
    // Without this check, a null from both functions would satisfy the equality below and hide a
    // missing fallback.
    ASSERT_NE(FamilieSerifGenerica(), nullptr);
    for (const CazFamilie& caz : familii) {
        std::int32_t stil = -1;
        EXPECT_EQ(FamilieFont(caz.rol, stil), FamilieSerifGenerica()) << caz.rol;
        EXPECT_EQ(stil, caz.stilRezerva) << caz.rol;
    }
}

// A module without images is not a failed start; the image holders simply stay empty, so drawing
// code has to test them before use.
TEST_F(ResurseGraficeAbsente, FaraImagini) {
    EXPECT_FALSE(imagineFundal);
    EXPECT_FALSE(imagineSigla);
}

}  // namespace
