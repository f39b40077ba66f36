/*
 * Checks the exact text LinieProgres builds from a displayed state. Each row fills the progress
 * fields, and parts with nothing to show, such as a zero total, speed or file count, must vanish
 * with their spacing.
 */
#include <gtest/gtest.h>

#include "aplicatie/LinieProgres.h"

namespace lansator::teste {
namespace {

TEST(LinieProgres, ArataDoarCeSeStie) {
    struct Caz {
        std::int32_t procent;
        std::int64_t facuti, total;
        double viteza;
        std::int32_t fisier, fisiere;
        const char* element;
        const char* linie;
        std::int64_t instalare = 0;  // the store's: the bytes above are the wire's
    };
    // Remaining time is the missing bytes divided by the speed, in minutes and seconds without
    // hours: 11 GiB less 1 MiB is 11263 MiB, at 1 MiB/s 11263 s, hence 187:43. The last row shows
    // that it follows the transferred bytes, 7 MiB left giving 0:07, not the 95 MiB installed.
    const Caz cazuri[] = {
        {0, 0, 0, 0.0, 0, 0, "", "   0%"},
        {40, 0, 0, 0.0, 2, 5, "a.pak", "  40%  [2/5] a.pak"},
        {25, 512, 2048, 0.0, 1, 4, "", "  25%  512 B / 2.0 KiB  [1/4]"},
        {50, 3 << 20, 6 << 20, 1024.0 * 1024.0, 1, 1, "pack/x.bin",
         "  50%  3.0 MiB / 6.0 MiB  1.0 MiB/s  rest 0:03  [1/1] pack/x.bin"},
        {10, 1 << 20, 11LL << 30, 1 << 20, 3, 9, "", "  10%  1.0 MiB / 11.0 GiB  1.0 MiB/s  rest 187:43  [3/9]"},
        {30, 3 << 20, 10 << 20, 1024.0 * 1024.0, 0, 40, "depozit",
         "  30%  3.0 MiB / 10.0 MiB (instalat 95.0 MiB)  1.0 MiB/s  rest 0:07  [0/40] depozit", 95LL << 20},
    };
    for (const Caz& caz : cazuri) {
        StareAfisata stare;
        stare.procent = caz.procent;
        stare.octetiFacuti = caz.facuti;
        stare.octetiTotal = caz.total;
        stare.viteza = caz.viteza;
        stare.fisierCurent = caz.fisier;
        stare.fisiereTotal = caz.fisiere;
        stare.elementCurent = caz.element;
        stare.octetiInstalare = caz.instalare;
        EXPECT_EQ(LinieProgres(stare), caz.linie);
    }
}

}  // namespace
}  // namespace lansator::teste
