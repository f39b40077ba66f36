/*
 * Gives the drawing tests a canvas and ways to read it back. Panza owns a bitmap and the graphics
 * object that draws on it, Cerneala finds the bounds of what was drawn, and Pixeli copies a whole
 * bitmap out in one lock. Alfa and DiferentaCulori split the colours for the comparisons.
 */
#include "MediuGrafic.h"

#include <algorithm>
#include <cstdlib>

using namespace Gdiplus::DllExports;

// kernel32.dll is loaded in every Windows process, so its handle is at hand and needs no release.
HINSTANCE ModulFaraResurse() { return GetModuleHandleW(L"kernel32.dll"); }

Panza::Panza(int l, int i) : latime(l), inaltime(i) {
    GdipCreateBitmapFromScan0(latime, inaltime, 0, PixelFormat32bppARGB, nullptr, bitmap.Adresa());
    GdipGetImageGraphicsContext(bitmap.Get(), grafica.Adresa());
    // g only borrows the pointer; grafica owns it, and as a later member it is destroyed before
    // the bitmap it draws on.
    g.g = grafica.Get();
    GdipGraphicsClear(g.g, 0);
    GdipSetSmoothingMode(g.g, Gdiplus::SmoothingModeAntiAlias);
    GdipSetTextRenderingHint(g.g, Gdiplus::TextRenderingHintAntiAlias);
}

Gdiplus::ARGB Panza::Pixel(int x, int y) const {
    Gdiplus::ARGB culoare = 0;
    GdipBitmapGetPixel(bitmap.Get(), x, y, &culoare);
    return culoare;
}

bool Panza::Cerneala(int& stanga, int& sus, int& dreapta, int& jos, int prag) const {
    // Pending drawing must reach the bitmap before its pixels are read.
    GdipFlush(g.g, Gdiplus::FlushIntentionSync);
    stanga = latime;
    sus = inaltime;
    dreapta = -1;
    jos = -1;
    for (int y = 0; y < inaltime; ++y) {
        for (int x = 0; x < latime; ++x) {
            if (Alfa(Pixel(x, y)) <= prag) continue;
            stanga = std::min(stanga, x);
            dreapta = std::max(dreapta, x);
            sus = std::min(sus, y);
            jos = std::max(jos, y);
        }
    }
    return dreapta >= 0;
}

std::uint8_t Alfa(Gdiplus::ARGB culoare) { return static_cast<std::uint8_t>(culoare >> 24); }

// Alpha is ignored. 0xff102030 and 0x00152030 differ by 5, the gap in red.
int DiferentaCulori(Gdiplus::ARGB a, Gdiplus::ARGB b) {
    int maxim = 0;
    for (int deplasare : {0, 8, 16}) {
        const int ca = static_cast<int>((a >> deplasare) & 0xff);
        const int cb = static_cast<int>((b >> deplasare) & 0xff);
        maxim = std::max(maxim, std::abs(ca - cb));
    }
    return maxim;
}

std::vector<Gdiplus::ARGB> Pixeli(Gdiplus::GpBitmap* bitmap, int& latime, int& inaltime) {
    UINT l = 0, i = 0;
    GdipGetImageWidth(bitmap, &l);
    GdipGetImageHeight(bitmap, &i);
    latime = static_cast<int>(l);
    inaltime = static_cast<int>(i);
    std::vector<Gdiplus::ARGB> pixeli(static_cast<std::size_t>(l) * i);
    const Gdiplus::Rect tot(0, 0, latime, inaltime);
    Gdiplus::BitmapData date = {};
    // Asking for 32bppARGB makes GDI+ convert from the bitmap's own format. If the lock fails the
    // vector is empty.
    if (GdipBitmapLockBits(bitmap, &tot, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &date) != Gdiplus::Ok) {
        return {};
    }
    for (UINT y = 0; y < i; ++y) {
        // Stride counts bytes and may be negative for bottom-up bitmaps, hence the signed
        // arithmetic; dividing by 4 turns it into pixels.
        const auto* rand = static_cast<const Gdiplus::ARGB*>(date.Scan0) + static_cast<std::ptrdiff_t>(y) * date.Stride / 4;
        std::copy(rand, rand + l, pixeli.begin() + static_cast<std::ptrdiff_t>(y) * l);
    }
    GdipBitmapUnlockBits(bitmap, &date);
    return pixeli;
}
