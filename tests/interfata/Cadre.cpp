/*
 * Renders a state into a bitmap, copies its pixels into an Imagine and lets tests probe colours
 * and the columns that text covers. Randeaza feeds La and Cerneala, while Latime measures text
 * separately to give the expected widths.
 */
#include "Cadre.h"

#include <algorithm>
#include <cmath>

#include "interfata/RandareBitmap.h"

Imagine::Imagine(int latime, int inaltime, std::vector<Gdiplus::ARGB> pixeli)
    : latime_(latime), inaltime_(inaltime), pixeli_(std::move(pixeli)) {}

Gdiplus::ARGB Imagine::La(int x, int y) const {
    // Points outside the image read as 0, so probes near an edge need no checks.
    if (x < 0 || y < 0 || x >= latime_ || y >= inaltime_) return 0;
    return pixeli_[static_cast<std::size_t>(y) * static_cast<std::size_t>(latime_) + static_cast<std::size_t>(x)];
}

Gdiplus::ARGB Imagine::La(float x, float y) const {
    // floor sends -0.5 to -1, which is outside; a plain cast would give column 0.
    return La(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

Imagine Randeaza(const StareAfisata& stare, CacheCadru& cache) {
    const BitmapGdi bitmap = RandeazaInBitmap(1000, 620, 1.0f, stare, cache);
    if (!bitmap) return {};
    int latime = 0, inaltime = 0;
    std::vector<Gdiplus::ARGB> pixeli = Pixeli(bitmap.Get(), latime, inaltime);
    return Imagine(latime, inaltime, std::move(pixeli));
}

int Rosu(Gdiplus::ARGB c) { return static_cast<int>((c >> 16) & 0xff); }
int Verde(Gdiplus::ARGB c) { return static_cast<int>((c >> 8) & 0xff); }
int Albastru(Gdiplus::ARGB c) { return static_cast<int>(c & 0xff); }

Intindere Cerneala(const Imagine& imagine, int x0, int y0, int x1, int y1, int prag) {
    // The bounds start reversed, so the first ink pixel replaces both, and without ink Goala()
    // stays true.
    Intindere rezultat{x1, x0 - 1};
    for (int y = y0; y < y1; ++y) {
        const Gdiplus::ARGB fundal = imagine.La(x0, y);
        for (int x = x0; x < x1; ++x) {
            if (DiferentaCulori(imagine.La(x, y), fundal) <= prag) continue;
            rezultat.primul = std::min(rezultat.primul, x);
            rezultat.ultim = std::max(rezultat.ultim, x);
        }
    }
    return rezultat;
}

float Latime(const std::wstring& text, const StilText& stil) {
    Panza panza(16, 16);
    return MasoaraText(panza.g, text, stil);
}
