// A frame rendered off screen: pixel size at each scale, the background and the logo where the
// layout puts them, the background caches, and saving as PNG.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MediuGrafic.h"
#include "interfata/Cadru.h"
#include "interfata/Paleta.h"
#include "interfata/RandareBitmap.h"

using namespace Gdiplus::DllExports;

namespace {

// La has no bounds check here, so callers must keep their points, and the squares around them,
// inside the image.
struct Imagine {
    std::vector<Gdiplus::ARGB> pixeli;
    int latime = 0, inaltime = 0;
    Gdiplus::ARGB La(int x, int y) const { return pixeli[static_cast<std::size_t>(y) * latime + x]; }
};

// Takes a GpImage because the loaded pictures are held as one; the cast to GpBitmap is valid only
// if the image really is a bitmap.
Imagine Citeste(Gdiplus::GpImage* imagine) {
    Imagine rezultat;
    rezultat.pixeli = Pixeli(static_cast<Gdiplus::GpBitmap*>(imagine), rezultat.latime, rezultat.inaltime);
    return rezultat;
}

// Mean colour of the square of half-side raza around (x, y).
Gdiplus::ARGB Medie(const Imagine& imagine, int x, int y, int raza) {
    // Index c runs from the low byte up: blue, green, red. A raza of 2 averages 5 * 5 = 25 pixels,
    // and the division drops the fraction.
    long suma[3] = {};
    long numar = 0;
    for (int j = y - raza; j <= y + raza; ++j) {
        for (int i = x - raza; i <= x + raza; ++i) {
            const Gdiplus::ARGB p = imagine.La(i, j);
            for (int c = 0; c < 3; ++c) suma[c] += (p >> (8 * c)) & 0xff;
            ++numar;
        }
    }
    Gdiplus::ARGB medie = 0xff000000;
    for (int c = 0; c < 3; ++c) medie |= static_cast<Gdiplus::ARGB>(suma[c] / numar) << (8 * c);
    return medie;
}

// A logo pixel inside a fully opaque, nearly uniform patch, far enough from its edges that
// bicubic scaling leaves its colour, and far from the picture's colour under it. A logo pixel
// and a picture pixel both measure half a design unit.
bool PunctOpacInSigla(const Imagine& sigla, const Imagine& fundal, int& gx, int& gy) {
    // The margin of 12 keeps the 13 x 13 window checked below inside the logo. The same x and y
    // index the picture, because both images use two pixels per design unit.
    for (int y = 12; y < sigla.inaltime - 12; y += 3) {
        for (int x = 12; x < sigla.latime - 12; x += 3) {
            const Gdiplus::ARGB centru = sigla.La(x, y);
            bool uniform = true;
            for (int j = -6; j <= 6 && uniform; ++j) {
                for (int i = -6; i <= 6 && uniform; ++i) {
                    const Gdiplus::ARGB p = sigla.La(x + i, y + j);
                    uniform = Alfa(p) == 255 && DiferentaCulori(p, centru) <= 10;
                }
            }
            // The distance of more than 48 makes the probe meaningful: a frame without the logo
            // would show the picture's colour here and miss the tolerance of 16 used later.
            if (uniform && DiferentaCulori(centru, Medie(fundal, x, y, 2)) > 48) {
                gx = x;
                gy = y;
                return true;
            }
        }
    }
    return false;
}

// Rounds to the nearest pixel: 620 units at scale 1.25 give 775.
int LaScara(float scara, int unitati) { return static_cast<int>(std::lround(unitati * scara)); }

using Cadru = CuGrafica;

TEST_F(Cadru, FundalulSiSiglaUndeLePuneAsezarea) {
    const Imagine fundal = Citeste(imagineFundal.Get());
    const Imagine sigla = Citeste(imagineSigla.Get());
    int lx = 0, ly = 0;
    ASSERT_TRUE(PunctOpacInSigla(sigla, fundal, lx, ly)) << "the logo needs an opaque, even patch to probe";

    // The same cache serves the three sizes, so each pass also depends on the background being
    // rebuilt for the new size.
    for (float scara : {1.0f, 1.25f, 3.0f}) {
        SCOPED_TRACE(scara);
        const int latime = LaScara(scara, 1000);
        const int inaltime = LaScara(scara, 620);
        StareAfisata stare;
        BitmapGdi bitmap = RandeazaInBitmap(latime, inaltime, scara, stare, cache);
        ASSERT_TRUE(bitmap);
        const Imagine cadru = Citeste(bitmap.Get());
        ASSERT_EQ(cadru.latime, latime);
        ASSERT_EQ(cadru.inaltime, inaltime);

        // The picture, stretched: design unit (x, y) shows its pixel (2x, 2y). Points clear of
        // the logo and of every panel.
        for (const auto& [x, y] : {std::pair{590, 300}, std::pair{12, 420}, std::pair{990, 610}}) {
            const Gdiplus::ARGB asteptat = Medie(fundal, 2 * x, 2 * y, 2);
            // Averaging small squares on both sides evens out what the scaling does to single
            // pixels. At scale 1.25, unit (12, 420) is compared at frame pixel (15, 525) with
            // picture pixel (24, 840).
            const Gdiplus::ARGB vazut = Medie(cadru, LaScara(scara, x), LaScara(scara, y), 1);
            EXPECT_LE(DiferentaCulori(vazut, asteptat), 20) << x << "," << y << std::hex << " " << vazut << " " << asteptat;
        }
        // The logo at half its pixel size from the top-left corner.
        const int px = static_cast<int>(lx * 0.5f * scara);
        const int py = static_cast<int>(ly * 0.5f * scara);
        // The probe lies in an even, opaque patch, so a single frame pixel is enough despite the
        // truncated coordinates.
        EXPECT_LE(DiferentaCulori(cadru.La(px, py), sigla.La(lx, ly)), 16) << std::hex << cadru.La(px, py);
    }
}

TEST_F(Cadru, CopiaEstompataNuContineSigla) {
    const Imagine fundal = Citeste(imagineFundal.Get());
    const Imagine sigla = Citeste(imagineSigla.Get());
    int lx = 0, ly = 0;
    ASSERT_TRUE(PunctOpacInSigla(sigla, fundal, lx, ly));
    StareAfisata stare;
    ASSERT_TRUE(RandeazaInBitmap(1000, 620, 1.0f, stare, cache));
    ASSERT_TRUE(cache.fundalEstompat);
    const Imagine estompat = Citeste(cache.fundalEstompat.Get());
    // A sixth of the frame in each direction, rounded down: 1000 / 6 gives 166 and 620 / 6 gives
    // 103.
    ASSERT_EQ(estompat.latime, 166);
    ASSERT_EQ(estompat.inaltime, 103);
    // One blurred pixel covers about 12 x 12 picture pixels.
    const int ex = lx * 166 / 912 / 2;
    const int ey = ly * 103 / 410 / 2;
    const Gdiplus::ARGB vazut = estompat.La(ex, ey);
    // Goes back from the blurred pixel to the 2000 x 1240 picture: ex = 10 gives 10 * 2000 / 166 =
    // 120. Multiplying first keeps the integer division from losing the ratio.
    const Gdiplus::ARGB picturaAcolo = Medie(fundal, ex * 2000 / 166, ey * 1240 / 103, 6);
    // The blurred pixel must be closer to the picture than to the logo's colour, and then also
    // close to the picture in absolute terms.
    EXPECT_LT(DiferentaCulori(vazut, picturaAcolo), DiferentaCulori(vazut, sigla.La(lx, ly)));
    EXPECT_LE(DiferentaCulori(vazut, picturaAcolo), 24);
}

TEST_F(Cadru, CacheulSeRefaceLaAltaMarimeSiRamaneLaAltaScara) {
    StareAfisata stare;
    ASSERT_TRUE(RandeazaInBitmap(1000, 620, 1.0f, stare, cache));
    // Raw pointers are kept only to compare identity; the cache still owns both bitmaps.
    Gdiplus::GpBitmap* fundal = cache.fundal.bitmap.Get();
    Gdiplus::GpBitmap* estompat = cache.fundalEstompat.Get();
    ASSERT_NE(fundal, nullptr);
    // A copy of the pixels is needed as well, since an equal pointer alone would not reveal that
    // the same bitmap had been drawn over.
    const Imagine inainte = Citeste(fundal);

    // Same pixel size, new scale: the old cache, logo size included.
    BitmapGdi altaScara = RandeazaInBitmap(1000, 620, 1.5f, stare, cache);
    EXPECT_EQ(cache.fundal.bitmap.Get(), fundal);
    EXPECT_EQ(cache.fundalEstompat.Get(), estompat);
    EXPECT_EQ(Citeste(cache.fundal.bitmap.Get()).pixeli, inainte.pixeli);

    // A new pixel size must rebuild the cache. The sizes are compared instead of the pointers,
    // because a new bitmap may land at the address of a released one.
    ASSERT_TRUE(RandeazaInBitmap(1250, 775, 1.25f, stare, cache));
    const Imagine dupa = Citeste(cache.fundal.bitmap.Get());
    EXPECT_EQ(dupa.latime, 1250);
    EXPECT_EQ(dupa.inaltime, 775);
    EXPECT_EQ(cache.fundal.latime, 1250);
    EXPECT_EQ(cache.fundal.inaltime, 775);
    ASSERT_TRUE(cache.fundalEstompat);
}

TEST_F(Cadru, RegiunileSeStergLaFiecareCadru) {
    cache.regiuni[12].activ = true;  // never set by a panel
    StareAfisata stare;
    ASSERT_TRUE(RandeazaInBitmap(1000, 620, 1.0f, stare, cache));
    // A flag left from an earlier frame has to be gone after rendering, so that the regions
    // describe the latest frame alone.
    EXPECT_FALSE(cache.regiuni[12].activ);
}

TEST_F(Cadru, SalveazaPng) {
    StareAfisata stare;
    BitmapGdi bitmap = RandeazaInBitmap(1250, 775, 1.25f, stare, cache);
    ASSERT_TRUE(bitmap);
    wchar_t dosar[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, dosar);
    // GetTempPathW returns a path that ends in a backslash, so the file name is appended directly.
    const std::wstring cale = std::wstring(dosar) + L"cadru-test.png";
    std::string eroare;
    ASSERT_TRUE(SalveazaPng(bitmap.Get(), cale, eroare)) << eroare;

    // Binary mode matters: the PNG signature contains a CR LF pair that text mode would change.
    std::ifstream fisier(std::filesystem::path(cale), std::ios::binary);
    char semnatura[8] = {};
    fisier.read(semnatura, 8);
    EXPECT_EQ(std::string(semnatura, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    fisier.close();
    ImagineGdi citita;
    ASSERT_EQ(GdipLoadImageFromFile(cale.c_str(), citita.Adresa()), Gdiplus::Ok);
    UINT latime = 0;
    GdipGetImageWidth(citita.Get(), &latime);
    EXPECT_EQ(latime, 1250u);
    // GDI+ keeps a file locked while an image loaded from it exists, so the image goes first;
    // otherwise the deletion would fail.
    citita.Reseteaza();
    DeleteFileW(cale.c_str());

    // A folder that does not exist makes the save fail, and the reason must arrive in eroare.
    EXPECT_FALSE(SalveazaPng(bitmap.Get(), std::wstring(dosar) + L"nu-exista\\cadru.png", eroare));
    EXPECT_FALSE(eroare.empty());
}

using CadruFaraResurse = FaraResurse;

TEST_F(CadruFaraResurse, FundalulEsteCuloareaDeUmplere) {
    StareAfisata stare;
    BitmapGdi bitmap = RandeazaInBitmap(1000, 620, 1.0f, stare, cache);
    ASSERT_TRUE(bitmap);
    const Imagine cadru = Citeste(bitmap.Get());
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{100, 100}, std::pair{590, 300}, std::pair{999, 619}}) {
        // The mask drops alpha and compares just red, green and blue. With no picture or logo to
        // load, even the top-left corner shows the fill colour.
        EXPECT_EQ(cadru.La(x, y) & 0xffffff, CuloareFundal & 0xffffff) << x << "," << y;
    }
}

}  // namespace
