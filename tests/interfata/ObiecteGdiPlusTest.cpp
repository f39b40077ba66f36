// The GDI+ owners hand their object on when moved and release it exactly once.
#include <gtest/gtest.h>

#include <utility>

#include "MediuGrafic.h"
#include "interfata/Grafica.h"

using namespace Gdiplus::DllExports;

namespace {

using ObiecteGdiPlus = CuGrafica;

BitmapGdi Bitmap(int latura) {
    BitmapGdi bitmap;
    GdipCreateBitmapFromScan0(latura, latura, 0, PixelFormat32bppARGB, nullptr, bitmap.Adresa());
    return bitmap;
}

// The width doubles as an identity mark: the tests give their bitmaps different sides, so it tells
// which one an owner holds.
UINT Latime(Gdiplus::GpImage* imagine) {
    UINT latime = 0;
    GdipGetImageWidth(imagine, &latime);
    return latime;
}

TEST_F(ObiecteGdiPlus, MutareaPredaObiectul) {
    BitmapGdi a = Bitmap(7);
    ASSERT_TRUE(a);
    Gdiplus::GpBitmap* obiect = a.Get();
    // The source must be left empty; otherwise both destructors would dispose of the same bitmap.
    BitmapGdi b(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_EQ(b.Get(), obiect);
    BitmapGdi c = Bitmap(9);
    c = std::move(b);  // releases c's own bitmap, takes b's
    EXPECT_FALSE(b);
    EXPECT_EQ(c.Get(), obiect);
    EXPECT_EQ(Latime(c.Get()), 7u);
    // Moving an owner onto itself must keep the object; releasing the old one first without a
    // check would lose it.
    c = std::move(c);
    EXPECT_EQ(c.Get(), obiect);
}

// Adresa is the out-parameter for GDI+ create functions and may be called on an owner that is
// already in use. Width 3 shows that the second bitmap replaced the one of width 5.
TEST_F(ObiecteGdiPlus, AdresaEliberezaCeEraInainte) {
    BitmapGdi a = Bitmap(5);
    ASSERT_EQ(GdipCreateBitmapFromScan0(3, 3, 0, PixelFormat32bppARGB, nullptr, a.Adresa()), Gdiplus::Ok);
    EXPECT_EQ(Latime(a.Get()), 3u);
}

TEST_F(ObiecteGdiPlus, ElibereazaRenuntaFaraSaStearga) {
    BitmapGdi a = Bitmap(4);
    // Elibereaza hands over the raw pointer and leaves the owner empty, so the caller must dispose
    // of the bitmap itself, as the last line does.
    Gdiplus::GpBitmap* obiect = a.Elibereaza();
    EXPECT_FALSE(a);
    EXPECT_EQ(Latime(obiect), 4u);  // still alive
    EXPECT_EQ(GdipDisposeImage(obiect), Gdiplus::Ok);
}

// Creates one object of each remaining kind through its owner. The owners are locals, so their
// destructors run before TearDown stops GDI+, which the release calls need.
TEST_F(ObiecteGdiPlus, CeleleAlteTipuriSeCreeazaSiSeElibereaza) {
    PensulaGdi<Gdiplus::GpSolidFill> pensula;
    EXPECT_EQ(GdipCreateSolidFill(0xff102030, pensula.Adresa()), Gdiplus::Ok);
    CreionGdi creion;
    EXPECT_EQ(GdipCreatePen1(0xff102030, 2.0f, Gdiplus::UnitWorld, creion.Adresa()), Gdiplus::Ok);
    CaleGdi cale;
    EXPECT_EQ(GdipCreatePath(Gdiplus::FillModeAlternate, cale.Adresa()), Gdiplus::Ok);
    MatriceGdi matrice;
    EXPECT_EQ(GdipCreateMatrix(matrice.Adresa()), Gdiplus::Ok);
    FormatTextGdi format;
    EXPECT_EQ(GdipCreateStringFormat(0, LANG_NEUTRAL, format.Adresa()), Gdiplus::Ok);
    ColectieFonturiGdi colectie;
    EXPECT_EQ(GdipNewPrivateFontCollection(colectie.Adresa()), Gdiplus::Ok);
    AtributeImagineGdi atribute;
    EXPECT_EQ(GdipCreateImageAttributes(atribute.Adresa()), Gdiplus::Ok);
    RegiuneGdi regiune;
    EXPECT_EQ(GdipCreateRegion(regiune.Adresa()), Gdiplus::Ok);
    EXPECT_TRUE(pensula && creion && cale && matrice && format && colectie && atribute && regiune);
}

// Uses a plain TEST because Noteaza only handles status values and no GDI+ call is made. Noteaza
// returns the status it is given, so it can wrap a call. A later Ok does not clear a stored error,
// while a later error replaces it: InvalidParameter survives Ok and then gives way to OutOfMemory.
TEST(Grafica, PastreazaUltimaStareEsuata) {
    Grafica g;
    EXPECT_EQ(g.Noteaza(Gdiplus::Ok), Gdiplus::Ok);
    EXPECT_EQ(g.ultimaEroare, Gdiplus::Ok);
    EXPECT_EQ(g.Noteaza(Gdiplus::InvalidParameter), Gdiplus::InvalidParameter);
    g.Noteaza(Gdiplus::Ok);
    EXPECT_EQ(g.ultimaEroare, Gdiplus::InvalidParameter);
    g.Noteaza(Gdiplus::OutOfMemory);
    EXPECT_EQ(g.ultimaEroare, Gdiplus::OutOfMemory);
}

}  // namespace
