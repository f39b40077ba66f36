#include "interfata/Cadre.h"

#include <cmath>
#include <cstdlib>

#include "interfata/RandareBitmap.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

Imagine::Imagine(int latime, int inaltime, std::vector<std::uint32_t> pixeli)
    : latime_(latime), inaltime_(inaltime), pixeli_(std::move(pixeli)) {}

Culoare DinArgb(std::uint32_t argb) {
    return {static_cast<int>((argb >> 16) & 0xff), static_cast<int>((argb >> 8) & 0xff), static_cast<int>(argb & 0xff)};
}

Culoare Imagine::La(int x, int y) const {
    if (x < 0 || y < 0 || x >= latime_ || y >= inaltime_) return {};
    return DinArgb(pixeli_[static_cast<std::size_t>(y) * static_cast<std::size_t>(latime_) + static_cast<std::size_t>(x)]);
}

Culoare Imagine::La(float x, float y) const {
    return La(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

Imagine Randeaza(const StareAfisata& stare) {
    const BitmapGdi bitmap = RandeazaInBitmap(1000, 620, 1.0f, stare);
    if (!bitmap) return {};
    const Rect tot(0, 0, 1000, 620);
    BitmapData date{};
    if (GdipBitmapLockBits(bitmap.Get(), &tot, ImageLockModeRead, PixelFormat32bppARGB, &date) != Ok) return {};
    std::vector<std::uint32_t> pixeli(1000u * 620u);
    for (int y = 0; y < 620; ++y) {
        const auto* rand = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(date.Scan0) +
                                                                   static_cast<std::ptrdiff_t>(y) * date.Stride);
        std::copy(rand, rand + 1000, pixeli.begin() + static_cast<std::ptrdiff_t>(y) * 1000);
    }
    GdipBitmapUnlockBits(bitmap.Get(), &date);
    return Imagine(1000, 620, std::move(pixeli));
}

int Diferenta(Culoare a, Culoare b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

Intindere Cerneala(const Imagine& imagine, int x0, int y0, int x1, int y1, int prag) {
    Intindere rezultat{x1, x0 - 1};
    for (int y = y0; y < y1; ++y) {
        const Culoare fundal = imagine.La(x0, y);
        for (int x = x0; x < x1; ++x) {
            if (Diferenta(imagine.La(x, y), fundal) <= prag) continue;
            rezultat.primul = std::min(rezultat.primul, x);
            rezultat.ultim = std::max(rezultat.ultim, x);
        }
    }
    return rezultat;
}

float Latime(const std::wstring& text, const StilText& stil) {
    BitmapGdi bitmap;
    GdipCreateBitmapFromScan0(16, 16, 0, PixelFormat32bppPARGB, nullptr, bitmap.Adresa());
    GraficaGdi grafica;
    GdipGetImageGraphicsContext(bitmap.Get(), grafica.Adresa());
    GdipSetTextRenderingHint(grafica.Get(), TextRenderingHintAntiAlias);
    Grafica g{grafica.Get()};
    return MasoaraText(g, text, stil);
}
