// Number, size, speed and time-left formats at their boundaries, and UTF-8 conversion.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "interfata/Formate.h"
#include "prezentare/EstimareViteza.h"

namespace {

// Language 0 writes a decimal comma and language 1 a point, always with one decimal. 12.34 drops
// to 12.3, 0.05 goes up to 0.1, and a whole number keeps both its sign and its zero decimal.
TEST(Formate, ZecimalaCuSeparatorulLimbii) {
    EXPECT_EQ(FormateazaZecimala(12.34, 0), L"12,3");
    EXPECT_EQ(FormateazaZecimala(12.34, 1), L"12.3");
    EXPECT_EQ(FormateazaZecimala(0.05, 1), L"0.1");
    EXPECT_EQ(FormateazaZecimala(-2.0, 0), L"-2,0");
}

TEST(Formate, Viteza) {
    // The input is bytes per second and a megabyte is 1048576 bytes, so 14889779.2 / 1048576 gives
    // 14.2.
    EXPECT_EQ(FormateazaViteza(1048576.0, 0), L"1,0 MB/s");
    EXPECT_EQ(FormateazaViteza(14889779.2, 1), L"14.2 MB/s");
}

struct CazDimensiuni {
    std::int64_t facuti, total;
    const wchar_t* romana;
    const wchar_t* engleza;
};

// The total picks the unit and the precision for both numbers. With one decimal the done part is
// rounded, as 3565158 bytes are just under 3.4 MB and still show 3.4; in whole megabytes it is
// cut, so 10485759 bytes show 9 and not the full 10.
TEST(Formate, DimensiuniLaFiecarePrag) {
    const CazDimensiuni cazuri[] = {
        {3565158, 8388608, L"3,4 / 8,0 MB", L"3.4 / 8.0 MB"},
        {0, 10485759, L"0,0 / 10,0 MB", L"0.0 / 10.0 MB"},  // below 10 MB: one decimal
        {10485759, 10485760, L"9 / 10 MB", L"9 / 10 MB"},    // from 10 MB: whole MB
        {11114905, 11114905, L"10 / 11 MB", L"10 / 11 MB"},  // done truncated, total rounded
        {0, 1073741823, L"0 / 1024 MB", L"0 / 1024 MB"},
        {536870912, 1073741824, L"0,5 / 1,0 GB", L"0.5 / 1.0 GB"},
        {432013312, 692060160, L"412 / 660 MB", L"412 / 660 MB"},
    };
    for (const CazDimensiuni& caz : cazuri) {
        EXPECT_EQ(FormateazaDimensiuni(caz.facuti, caz.total, 0), caz.romana) << caz.total;
        EXPECT_EQ(FormateazaDimensiuni(caz.facuti, caz.total, 1), caz.engleza) << caz.total;
    }
}

// The installed size beside the store's bytes on the wire, in the total's units.
TEST(Formate, InstalatLaFiecarePrag) {
    // A lone size follows the thresholds of a total and is rounded like one: 11114905 bytes are
    // 10.6 MB and show as 11.
    const struct {
        std::int64_t octeti;
        const wchar_t* romana;
        const wchar_t* engleza;
    } cazuri[] = {
        {3565158, L"(instalat 3,4 MB)", L"(installed 3.4 MB)"},
        {11114905, L"(instalat 11 MB)", L"(installed 11 MB)"},
        {99614720, L"(instalat 95 MB)", L"(installed 95 MB)"},
        {1610612736, L"(instalat 1,5 GB)", L"(installed 1.5 GB)"},
    };
    for (const auto& caz : cazuri) {
        EXPECT_EQ(FormateazaInstalat(caz.octeti, 0), caz.romana) << caz.octeti;
        EXPECT_EQ(FormateazaInstalat(caz.octeti, 1), caz.engleza) << caz.octeti;
    }
}

// Arguments are bytes done, bytes in total and bytes per second. One byte more than a full
// second's worth costs another second: 2049 / 2048 gives 2. The LL suffix keeps 7 GB from
// overflowing a 32-bit int.
TEST(Formate, SecundeRamaseRotunjiteInSus) {
    EXPECT_EQ(SecundeRamase(0, 2048, 2048.0), 1);
    EXPECT_EQ(SecundeRamase(0, 2049, 2048.0), 2);
    EXPECT_EQ(SecundeRamase(100, 101, 1048576.0), 1);
    EXPECT_EQ(SecundeRamase(0, 7LL * 1073741824, 1048576.0), 7168);
}

struct CazTimp {
    std::int64_t secunde;
    const wchar_t* romana;
    const wchar_t* engleza;
};

// Zero shows as 1 s. From 60 s minutes are rounded, so 89 gives 1 and 90 gives 2, and 3599 reads
// 60 min rather than an hour. From 3600 s the minutes are cut instead, and hours run past 24
// without turning into days.
TEST(Formate, TimpRamasLaFiecarePrag) {
    const CazTimp cazuri[] = {
        {0, L"\u00eenc\u0103 1 s", L"1 s left"},
        {1, L"\u00eenc\u0103 1 s", L"1 s left"},
        {59, L"\u00eenc\u0103 59 s", L"59 s left"},
        {60, L"\u00eenc\u0103 1 min", L"1 min left"},
        {89, L"\u00eenc\u0103 1 min", L"1 min left"},
        {90, L"\u00eenc\u0103 2 min", L"2 min left"},
        {3599, L"\u00eenc\u0103 60 min", L"60 min left"},
        {3600, L"\u00eenc\u0103 1 h 0 min", L"1 h 0 min left"},
        {7199, L"\u00eenc\u0103 1 h 59 min", L"1 h 59 min left"},
        {90061, L"\u00eenc\u0103 25 h 1 min", L"25 h 1 min left"},
    };
    for (const CazTimp& caz : cazuri) {
        EXPECT_EQ(FormateazaTimpRamas(caz.secunde, 0), caz.romana) << caz.secunde;
        EXPECT_EQ(FormateazaTimpRamas(caz.secunde, 1), caz.engleza) << caz.secunde;
    }
}

TEST(Formate, DinUtf8) {
    EXPECT_EQ(DinUtf8(""), L"");
    EXPECT_EQ(DinUtf8("pack/monster2"), L"pack/monster2");
    // The literal is split before CH4 because a hex escape takes as many hex digits as follow, and
    // C is one of them.
    EXPECT_EQ(DinUtf8("Hart\xc4\x83 \xc8\x9b CH1\xe2\x80\x93" "CH4"), L"Hart\u0103 \u021b CH1\u2013CH4");
    // Invalid sequences come out as the replacement character.
    EXPECT_EQ(DinUtf8("a\xff" "b"), L"a\ufffd" L"b");
    // A lead byte with nothing after it yields one replacement character, so a name cut in
    // mid-letter keeps its readable part.
    EXPECT_EQ(DinUtf8("capat \xc3"), L"capat \ufffd");
    EXPECT_EQ(DinUtf8("\xc0\xaf").find(L'/'), std::wstring::npos);  // no overlong slash
}

}  // namespace
