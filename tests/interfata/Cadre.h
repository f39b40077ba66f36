#pragma once
// Frames rendered off screen for the panel tests: their pixels, and where text ink lies.
#include <cstdint>
#include <string>
#include <vector>

#include "aplicatie/StareAfisata.h"
#include "interfata/Grafica.h"
#include "interfata/ObiecteGdiPlus.h"
#include "interfata/Primitive.h"

struct Culoare {
    int r = 0, g = 0, b = 0;
};

class Imagine {
public:
    Imagine() = default;
    Imagine(int latime, int inaltime, std::vector<std::uint32_t> pixeli);
    int Latime() const { return latime_; }
    int Inaltime() const { return inaltime_; }
    Culoare La(int x, int y) const;
    // The pixel under the design-unit point (x, y) at scale 1.
    Culoare La(float x, float y) const;

private:
    int latime_ = 0, inaltime_ = 0;
    std::vector<std::uint32_t> pixeli_;
};

// The frame of stare at 1000 x 620 pixels, scale 1; regiuniButoane then describes it.
Imagine Randeaza(const StareAfisata& stare);

// The largest difference of one channel.
int Diferenta(Culoare a, Culoare b);
Culoare DinArgb(std::uint32_t argb);

// Horizontal extent of the ink in the box [x0, x1) x [y0, y1): pixels that differ by more than
// prag from the pixel at x0 of the same row. Empty (primul > ultim) when there is none.
struct Intindere {
    int primul = 1, ultim = 0;
    bool Goala() const { return primul > ultim; }
};
Intindere Cerneala(const Imagine& imagine, int x0, int y0, int x1, int y1, int prag = 40);

// Measures text as the frame does, on a graphics object of its own at scale 1.
float Latime(const std::wstring& text, const StilText& stil);
