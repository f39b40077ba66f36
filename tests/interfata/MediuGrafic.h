#pragma once
// GDI+ started with the test program's own resources (or another module's), and a bitmap to
// draw on in design units.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "interfata/Grafica.h"
#include "interfata/ObiecteGdiPlus.h"
#include "interfata/ResurseGrafice.h"
#include "interfata/StratCadru.h"

// A module without the launcher's resources: every image and font is missing.
HINSTANCE ModulFaraResurse();

// Each test draws with a cache of its own, released before GDI+ stops.
class CuGrafica : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PornesteGrafica(GetModuleHandleW(nullptr))); }
    void TearDown() override {
        cache.Elibereaza();
        OpresteGrafica();
    }
    CacheCadru cache;
};

class FaraResurse : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PornesteGrafica(ModulFaraResurse())); }
    void TearDown() override {
        cache.Elibereaza();
        OpresteGrafica();
    }
    CacheCadru cache;
};

// A transparent ARGB bitmap with a graphics object set up as the frame sets it, at scale 1.
struct Panza {
    Panza(int latime, int inaltime);
    Gdiplus::ARGB Pixel(int x, int y) const;
    // Bounds of the pixels whose alpha exceeds prag; false when there are none.
    bool Cerneala(int& stanga, int& sus, int& dreapta, int& jos, int prag = 64) const;

    int latime, inaltime;
    BitmapGdi bitmap;
    GraficaGdi grafica;
    Grafica g;
};

// Every pixel of a bitmap as 32-bit ARGB, row by row.
std::vector<Gdiplus::ARGB> Pixeli(Gdiplus::GpBitmap* bitmap, int& latime, int& inaltime);

std::uint8_t Alfa(Gdiplus::ARGB culoare);
// Largest difference of the red, green and blue channels.
int DiferentaCulori(Gdiplus::ARGB a, Gdiplus::ARGB b);
