#include <gtest/gtest.h>

#include <string>

#include "comun/NumeWindows.h"

namespace lansator {
namespace {

TEST(MajusculaWindows, TabelaPeBlocuri) {
    const struct {
        char32_t mica, mare;
    } cazuri[] = {
        {U'a', U'A'}, {U'z', U'Z'}, {U'A', U'A'}, {U'0', U'0'}, {U'_', U'_'},
        // Latin-1 Supplement: the multiplication and division signs are no letters.
        {0x00E0, 0x00C0}, {0x00FE, 0x00DE}, {0x00F7, 0x00F7}, {0x00D7, 0x00D7}, {0x00FF, 0x0178},
        {0x00DF, 0x00DF},  // ß has no one-letter upper case
        {0x00B5, 0x00B5},  // µ stays: its upper case is Greek
        // Latin Extended-A: pairs alternate, and dotless i stays (its upper case is ASCII I).
        {0x0103, 0x0102}, {0x0102, 0x0102}, {0x0131, 0x0131}, {0x0133, 0x0132}, {0x0138, 0x0138},
        {0x0142, 0x0141}, {0x0149, 0x0149}, {0x0151, 0x0150}, {0x017E, 0x017D}, {0x017F, 0x017F},
        // Latin Extended-B: Romanian comma letters, digraphs, irregular pairs.
        {0x0219, 0x0218}, {0x021B, 0x021A}, {0x01C6, 0x01C4}, {0x01C5, 0x01C4}, {0x0180, 0x0243},
        {0x01DD, 0x018E}, {0x0188, 0x0187}, {0x024F, 0x024E},
        // Greek: accented vowels, final sigma, capitals stay.
        {0x03B1, 0x0391}, {0x03C9, 0x03A9}, {0x03C2, 0x03A3}, {0x03C3, 0x03A3}, {0x03AC, 0x0386},
        {0x03CC, 0x038C}, {0x03CE, 0x038F}, {0x0391, 0x0391}, {0x0390, 0x0390},
        // Cyrillic and its supplement.
        {0x0430, 0x0410}, {0x044F, 0x042F}, {0x0451, 0x0401}, {0x045F, 0x040F}, {0x0461, 0x0460},
        {0x04CF, 0x04C0}, {0x04D1, 0x04D0}, {0x052F, 0x052E}, {0x0410, 0x0410},
        // Beyond: Armenian, Latin and Greek Extended, Roman numerals, circled and fullwidth letters.
        {0x0561, 0x0531}, {0x1E01, 0x1E00}, {0x1EA1, 0x1EA0}, {0x1F00, 0x1F08}, {0x2170, 0x2160},
        {0x24D0, 0x24B6}, {0xFF41, 0xFF21}, {0xFF5A, 0xFF3A},
        // Outside the BMP NTFS folds nothing.
        {0x10428, 0x10428},
    };
    for (const auto& caz : cazuri) {
        EXPECT_EQ(static_cast<unsigned>(MajusculaWindows(caz.mica)), static_cast<unsigned>(caz.mare))
            << std::hex << static_cast<unsigned>(caz.mica);
    }
}

TEST(MajusculaWindows, MajusculeleRamanFixe) {
    // Upper-casing twice changes nothing: a key is itself a key.
    for (char32_t cod = 0; cod <= 0xFFFF; ++cod) {
        const char32_t mare = MajusculaWindows(cod);
        ASSERT_EQ(static_cast<unsigned>(MajusculaWindows(mare)), static_cast<unsigned>(mare))
            << std::hex << static_cast<unsigned>(cod);
    }
}

TEST(CheieNumeWindows, NumeCareSuntUnulSingurPeWindows) {
    const struct {
        const char* a;
        const char* b;
        bool acelasi;
    } cazuri[] = {
        {"lib/A.dll", "LIB/a.DLL", true},
        {"\xc4\x82x", "\xc4\x83x", true},                      // Ăx, ăx
        {"d/\xc8\x99\xc8\x9b", "D/\xc8\x98\xc8\x9a", true},    // șț, ȘȚ
        {"\xd0\xaf", "\xd1\x8f", true},                        // Я, я
        {"\xce\xa3\xce\xb1", "\xcf\x82\xce\x91", true},        // Σα, ςΑ
        {"stra\xc3\x9f" "e", "STRASSE", false},                // ß is not SS
        {"\xc4\xb1", "I", false},                              // ı is not I
        {"\xc4\x82x", "Ax", false},                            // no accent folding
        {"\xf0\x90\x90\xa8", "\xf0\x90\x90\x80", false},       // Deseret, outside the BMP
        {"a\xff" "b", "A\xff" "B", true},                      // a stray byte kept as it is
        {"a\xff", "a\xfe", false},
        {"\xc3", "\xc3", true},                                // cut short
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(std::string(caz.a) + " / " + caz.b);
        EXPECT_EQ(CheieNumeWindows(caz.a) == CheieNumeWindows(caz.b), caz.acelasi);
    }
    EXPECT_EQ(CheieNumeWindows("d/\xc8\x99x.txt"), "D/\xc8\x98X.TXT");
    EXPECT_EQ(CheieNumeWindows("\xe2\x85\xb0"), "\xe2\x85\xa0");  // ⅰ -> Ⅰ, three bytes each
}

}  // namespace
}  // namespace lansator
