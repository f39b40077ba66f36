#pragma once
// Whole frames rendered off screen for the panel tests: their pixels, and where text ink lies.
#include <string>
#include <vector>

#include "MediuGrafic.h"
#include "prezentare/StareAfisata.h"
#include "interfata/Primitive.h"

class Imagine {
public:
    Imagine() = default;
    Imagine(int latime, int inaltime, std::vector<Gdiplus::ARGB> pixeli);
    Gdiplus::ARGB La(int x, int y) const;
    // The pixel under the design-unit point (x, y) at scale 1.
    Gdiplus::ARGB La(float x, float y) const;

private:
    int latime_ = 0, inaltime_ = 0;
    std::vector<Gdiplus::ARGB> pixeli_;
};

// The frame of stare at 1000 x 620 pixels, scale 1; cache.regiuni then describes it.
Imagine Randeaza(const StareAfisata& stare, CacheCadru& cache);

int Rosu(Gdiplus::ARGB c);
int Verde(Gdiplus::ARGB c);
int Albastru(Gdiplus::ARGB c);

// Columns of the ink in the box [x0, x1) x [y0, y1): pixels that differ by more than prag from
// the pixel at x0 of the same row. Empty (primul > ultim) when there is none.
struct Intindere {
    int primul = 1, ultim = 0;
    bool Goala() const { return primul > ultim; }
};
Intindere Cerneala(const Imagine& imagine, int x0, int y0, int x1, int y1, int prag = 40);

// The width of text as the frame measures it, at scale 1.
float Latime(const std::wstring& text, const StilText& stil);
