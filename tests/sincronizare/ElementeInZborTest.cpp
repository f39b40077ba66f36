#include "sincronizare/ElementeInZbor.h"

#include <gtest/gtest.h>

#include <vector>

namespace lansator {
namespace {

TEST(ElementeInZbor, NumesteCelMaiVechiPanaCandSeTermina) {
    struct Pas {
        bool incepe;
        std::size_t index;
        std::size_t numit;  // after the step, with 99 as the fallback
        std::int32_t altele;
    };
    const std::vector<Pas> pasi = {
        {true, 0, 0, 0},   {true, 1, 0, 1},  {true, 2, 0, 2},   {true, 3, 0, 3},
        {false, 2, 0, 2},  // a younger one ends: the name stays
        {true, 4, 0, 3},   {false, 0, 1, 2},  // the named one ends: the next oldest
        {false, 1, 3, 1},  {false, 3, 4, 0}, {false, 4, 99, 0}, {true, 7, 7, 0},
    };
    ElementeInZbor elemente;
    EXPECT_EQ(elemente.Numit(99), 99u);
    EXPECT_EQ(elemente.Altele(), 0);
    for (std::size_t i = 0; i < pasi.size(); ++i) {
        const Pas& pas = pasi[i];
        if (pas.incepe)
            elemente.Incepe(pas.index);
        else
            elemente.Termina(pas.index);
        EXPECT_EQ(elemente.Numit(99), pas.numit) << "step " << i;
        EXPECT_EQ(elemente.Altele(), pas.altele) << "step " << i;
    }
}

}  // namespace
}  // namespace lansator
