/*
 * Builds a comparison key for a file name by decoding its UTF-8, upper-casing each code point and
 * encoding it again. MajusculaWindows handles ASCII by arithmetic and looks up the rest of its
 * range in kSerii, a sorted table of runs, by binary search. Malformed bytes bypass the folding
 * and are copied, so any byte string gets a key. Separators and dots are not normalised: "a/b" and
 * "a\b" keep different keys.
 */
#include "comun/NumeWindows.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace lansator {
namespace {

// A run of lower-case code points from inceput to sfarsit (inclusive), every pas-th one, each
// with its upper case at cod + diferenta. Unicode 14's simple upper-case mappings of the BMP
// that are one code point to one and stay at or above U+00C0, sorted; a superset of what the
// table NTFS writes folds there, since folding a name too many only ever takes two names for one.
struct Serie {
    // The table is sorted by this field, which the binary search compares.
    std::uint16_t inceput;
    std::uint16_t sfarsit;
    // With 2, upper and lower case alternate, and the code points skipped are not folded by the
    // run.
    std::uint8_t pas;
    // Signed and wider than 16 bits, since the offsets go both ways and reach 42319.
    std::int32_t diferenta;
};

// Runs must stay in ascending order and must not overlap, because the lookup examines just one of
// them. A run with step 2 may span code points that are already upper case: 0x0101 to 0x012F
// covers 0x0102 too, which the step test then leaves alone.
constexpr Serie kSerii[] = {
    {0x00E0, 0x00F6, 1, -32},
    {0x00F8, 0x00FE, 1, -32},
    {0x00FF, 0x00FF, 1, 121},
    {0x0101, 0x012F, 2, -1},
    {0x0133, 0x0137, 2, -1},
    {0x013A, 0x0148, 2, -1},
    {0x014B, 0x0177, 2, -1},
    {0x017A, 0x017E, 2, -1},
    {0x0180, 0x0180, 1, 195},
    {0x0183, 0x0185, 2, -1},
    {0x0188, 0x0188, 1, -1},
    {0x018C, 0x018C, 1, -1},
    {0x0192, 0x0192, 1, -1},
    {0x0195, 0x0195, 1, 97},
    {0x0199, 0x0199, 1, -1},
    {0x019A, 0x019A, 1, 163},
    {0x019E, 0x019E, 1, 130},
    {0x01A1, 0x01A5, 2, -1},
    {0x01A8, 0x01A8, 1, -1},
    {0x01AD, 0x01AD, 1, -1},
    {0x01B0, 0x01B0, 1, -1},
    {0x01B4, 0x01B6, 2, -1},
    {0x01B9, 0x01B9, 1, -1},
    {0x01BD, 0x01BD, 1, -1},
    {0x01BF, 0x01BF, 1, 56},
    {0x01C5, 0x01C5, 1, -1},
    {0x01C6, 0x01C6, 1, -2},
    {0x01C8, 0x01C8, 1, -1},
    {0x01C9, 0x01C9, 1, -2},
    {0x01CB, 0x01CB, 1, -1},
    {0x01CC, 0x01CC, 1, -2},
    {0x01CE, 0x01DC, 2, -1},
    {0x01DD, 0x01DD, 1, -79},
    {0x01DF, 0x01EF, 2, -1},
    {0x01F2, 0x01F2, 1, -1},
    {0x01F3, 0x01F3, 1, -2},
    {0x01F5, 0x01F5, 1, -1},
    {0x01F9, 0x021F, 2, -1},
    {0x0223, 0x0233, 2, -1},
    {0x023C, 0x023C, 1, -1},
    {0x023F, 0x0240, 1, 10815},
    {0x0242, 0x0242, 1, -1},
    {0x0247, 0x024F, 2, -1},
    {0x0250, 0x0250, 1, 10783},
    {0x0251, 0x0251, 1, 10780},
    {0x0252, 0x0252, 1, 10782},
    {0x0253, 0x0253, 1, -210},
    {0x0254, 0x0254, 1, -206},
    {0x0256, 0x0257, 1, -205},
    {0x0259, 0x0259, 1, -202},
    {0x025B, 0x025B, 1, -203},
    {0x025C, 0x025C, 1, 42319},
    {0x0260, 0x0260, 1, -205},
    {0x0261, 0x0261, 1, 42315},
    {0x0263, 0x0263, 1, -207},
    {0x0265, 0x0265, 1, 42280},
    {0x0266, 0x0266, 1, 42308},
    {0x0268, 0x0268, 1, -209},
    {0x0269, 0x0269, 1, -211},
    {0x026A, 0x026A, 1, 42308},
    {0x026B, 0x026B, 1, 10743},
    {0x026C, 0x026C, 1, 42305},
    {0x026F, 0x026F, 1, -211},
    {0x0271, 0x0271, 1, 10749},
    {0x0272, 0x0272, 1, -213},
    {0x0275, 0x0275, 1, -214},
    {0x027D, 0x027D, 1, 10727},
    {0x0280, 0x0280, 1, -218},
    {0x0282, 0x0282, 1, 42307},
    {0x0283, 0x0283, 1, -218},
    {0x0287, 0x0287, 1, 42282},
    {0x0288, 0x0288, 1, -218},
    {0x0289, 0x0289, 1, -69},
    {0x028A, 0x028B, 1, -217},
    {0x028C, 0x028C, 1, -71},
    {0x0292, 0x0292, 1, -219},
    {0x029D, 0x029D, 1, 42261},
    {0x029E, 0x029E, 1, 42258},
    {0x0345, 0x0345, 1, 84},
    {0x0371, 0x0373, 2, -1},
    {0x0377, 0x0377, 1, -1},
    {0x037B, 0x037D, 1, 130},
    {0x03AC, 0x03AC, 1, -38},
    {0x03AD, 0x03AF, 1, -37},
    {0x03B1, 0x03C1, 1, -32},
    {0x03C2, 0x03C2, 1, -31},
    {0x03C3, 0x03CB, 1, -32},
    {0x03CC, 0x03CC, 1, -64},
    {0x03CD, 0x03CE, 1, -63},
    {0x03D0, 0x03D0, 1, -62},
    {0x03D1, 0x03D1, 1, -57},
    {0x03D5, 0x03D5, 1, -47},
    {0x03D6, 0x03D6, 1, -54},
    {0x03D7, 0x03D7, 1, -8},
    {0x03D9, 0x03EF, 2, -1},
    {0x03F0, 0x03F0, 1, -86},
    {0x03F1, 0x03F1, 1, -80},
    {0x03F2, 0x03F2, 1, 7},
    {0x03F3, 0x03F3, 1, -116},
    {0x03F5, 0x03F5, 1, -96},
    {0x03F8, 0x03F8, 1, -1},
    {0x03FB, 0x03FB, 1, -1},
    {0x0430, 0x044F, 1, -32},
    {0x0450, 0x045F, 1, -80},
    {0x0461, 0x0481, 2, -1},
    {0x048B, 0x04BF, 2, -1},
    {0x04C2, 0x04CE, 2, -1},
    {0x04CF, 0x04CF, 1, -15},
    {0x04D1, 0x052F, 2, -1},
    {0x0561, 0x0586, 1, -48},
    {0x10D0, 0x10FA, 1, 3008},
    {0x10FD, 0x10FF, 1, 3008},
    {0x13F8, 0x13FD, 1, -8},
    {0x1C80, 0x1C80, 1, -6254},
    {0x1C81, 0x1C81, 1, -6253},
    {0x1C82, 0x1C82, 1, -6244},
    {0x1C83, 0x1C84, 1, -6242},
    {0x1C85, 0x1C85, 1, -6243},
    {0x1C86, 0x1C86, 1, -6236},
    {0x1C87, 0x1C87, 1, -6181},
    {0x1C88, 0x1C88, 1, 35266},
    {0x1D79, 0x1D79, 1, 35332},
    {0x1D7D, 0x1D7D, 1, 3814},
    {0x1D8E, 0x1D8E, 1, 35384},
    {0x1E01, 0x1E95, 2, -1},
    {0x1E9B, 0x1E9B, 1, -59},
    {0x1EA1, 0x1EFF, 2, -1},
    {0x1F00, 0x1F07, 1, 8},
    {0x1F10, 0x1F15, 1, 8},
    {0x1F20, 0x1F27, 1, 8},
    {0x1F30, 0x1F37, 1, 8},
    {0x1F40, 0x1F45, 1, 8},
    {0x1F51, 0x1F57, 2, 8},
    {0x1F60, 0x1F67, 1, 8},
    {0x1F70, 0x1F71, 1, 74},
    {0x1F72, 0x1F75, 1, 86},
    {0x1F76, 0x1F77, 1, 100},
    {0x1F78, 0x1F79, 1, 128},
    {0x1F7A, 0x1F7B, 1, 112},
    {0x1F7C, 0x1F7D, 1, 126},
    {0x1FB0, 0x1FB1, 1, 8},
    {0x1FBE, 0x1FBE, 1, -7205},
    {0x1FD0, 0x1FD1, 1, 8},
    {0x1FE0, 0x1FE1, 1, 8},
    {0x1FE5, 0x1FE5, 1, 7},
    {0x214E, 0x214E, 1, -28},
    {0x2170, 0x217F, 1, -16},
    {0x2184, 0x2184, 1, -1},
    {0x24D0, 0x24E9, 1, -26},
    {0x2C30, 0x2C5F, 1, -48},
    {0x2C61, 0x2C61, 1, -1},
    {0x2C65, 0x2C65, 1, -10795},
    {0x2C66, 0x2C66, 1, -10792},
    {0x2C68, 0x2C6C, 2, -1},
    {0x2C73, 0x2C73, 1, -1},
    {0x2C76, 0x2C76, 1, -1},
    {0x2C81, 0x2CE3, 2, -1},
    {0x2CEC, 0x2CEE, 2, -1},
    {0x2CF3, 0x2CF3, 1, -1},
    {0x2D00, 0x2D25, 1, -7264},
    {0x2D27, 0x2D27, 1, -7264},
    {0x2D2D, 0x2D2D, 1, -7264},
    {0xA641, 0xA66D, 2, -1},
    {0xA681, 0xA69B, 2, -1},
    {0xA723, 0xA72F, 2, -1},
    {0xA733, 0xA76F, 2, -1},
    {0xA77A, 0xA77C, 2, -1},
    {0xA77F, 0xA787, 2, -1},
    {0xA78C, 0xA78C, 1, -1},
    {0xA791, 0xA793, 2, -1},
    {0xA794, 0xA794, 1, 48},
    {0xA797, 0xA7A9, 2, -1},
    {0xA7B5, 0xA7C3, 2, -1},
    {0xA7C8, 0xA7CA, 2, -1},
    {0xA7D1, 0xA7D1, 1, -1},
    {0xA7D7, 0xA7D9, 2, -1},
    {0xA7F6, 0xA7F6, 1, -1},
    {0xAB53, 0xAB53, 1, -928},
    {0xAB70, 0xABBF, 1, -38864},
    {0xFF41, 0xFF5A, 1, -32},
};

// Picks the shortest encoding for cod, which must be a valid code point, as nothing is checked
// here. For 0x0102 the two-byte branch gives 0xC0 | 4 and 0x80 | 2, the bytes C4 82.
void AdaugaUtf8(char32_t cod, std::string& text) {
    if (cod < 0x80) {
        text += static_cast<char>(cod);
    } else if (cod < 0x800) {
        text += static_cast<char>(0xC0 | (cod >> 6));
        text += static_cast<char>(0x80 | (cod & 0x3F));
    } else if (cod < 0x10000) {
        text += static_cast<char>(0xE0 | (cod >> 12));
        text += static_cast<char>(0x80 | ((cod >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (cod & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (cod >> 18));
        text += static_cast<char>(0x80 | ((cod >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((cod >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (cod & 0x3F));
    }
}

// Decodes the code point at text[i] into cod and returns its length in bytes; 0 when the bytes
// there are not well-formed UTF-8.
std::size_t DecodeazaUtf8(const std::string& text, std::size_t i, char32_t& cod) {
    // Read as unsigned, so that the mask and range tests don't see negative values for bytes from
    // 0x80 up.
    const auto octet = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char primul = octet(i);
    std::size_t lungime = 0;
    // The lowest code point that needs this many bytes; a smaller result means an overlong
    // encoding.
    char32_t minim = 0;
    if (primul < 0x80) {
        cod = primul;
        return 1;
    } else if ((primul & 0xE0) == 0xC0) {
        lungime = 2, minim = 0x80, cod = primul & 0x1Fu;
    } else if ((primul & 0xF0) == 0xE0) {
        lungime = 3, minim = 0x800, cod = primul & 0x0Fu;
    } else if ((primul & 0xF8) == 0xF0) {
        lungime = 4, minim = 0x10000, cod = primul & 0x07u;
    } else {
        // A continuation byte with no lead before it, or a lead byte from 0xF8 up.
        return 0;
    }
    // The sequence would run past the end of the text; checked before the loop reads those bytes.
    if (i + lungime > text.size()) return 0;
    for (std::size_t k = 1; k < lungime; ++k) {
        if ((octet(i + k) & 0xC0) != 0x80) return 0;
        cod = (cod << 6) | (octet(i + k) & 0x3Fu);
    }
    // Overlong forms, values past the Unicode range and surrogates are refused. C1 81, for
    // example, decodes to 0x41, below the minimum of 0x80; accepting it would give those bytes the
    // same key as "A". On a refusal cod may already hold a partial value, so callers must look at
    // the returned length first.
    if (cod < minim || cod > 0x10FFFF || (cod >= 0xD800 && cod <= 0xDFFF)) return 0;
    return lungime;
}

}  // namespace

char32_t MajusculaWindows(char32_t cod) {
    if (cod >= 'a' && cod <= 'z') return cod - ('a' - 'A');
    // Nothing between ASCII and 0xC0 is folded, nor anything beyond the BMP, which the table's
    // 16-bit bounds couldn't hold.
    if (cod < 0xC0 || cod > 0xFFFF) return cod;
    // The last run that starts at or before cod.
    const Serie* serie = std::upper_bound(std::begin(kSerii), std::end(kSerii), cod,
                                          [](char32_t c, const Serie& s) { return c < s.inceput; });
    // Code points from 0xC0 to 0xDF come before the first run, and stepping back from there would
    // leave the table.
    if (serie == std::begin(kSerii)) return cod;
    --serie;
    // The run found may end before cod or step over it. 0x00F7 lies past the end of the run 0x00E0
    // to 0x00F6 and stays as it is. 0x0103 is 2 past 0x0101, a multiple of the step, and goes on
    // to become 0x0102; 0x0102 is 1 past it and is returned unchanged.
    if (cod > serie->sfarsit || (cod - serie->inceput) % serie->pas != 0) return cod;
    // Added as signed numbers because diferenta is often negative.
    return static_cast<char32_t>(static_cast<std::int32_t>(cod) + serie->diferenta);
}

std::string CheieNumeWindows(const std::string& utf8) {
    std::string cheie;
    // An estimate only: folding can change the encoded length. 0x0250 takes two bytes, while its
    // upper case 0x2C6F takes three.
    cheie.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cod = 0;
        const std::size_t lungime = DecodeazaUtf8(utf8, i, cod);
        if (lungime == 0) {
            // Copies a single byte and tries again at the next one, so valid text after a bad byte
            // is still folded: C4 61 gives C4 41.
            cheie += utf8[i++];
            continue;
        }
        AdaugaUtf8(MajusculaWindows(cod), cheie);
        // Advances by the length read from the input, not by the length written to the key, as the
        // two may differ.
        i += lungime;
    }
    return cheie;
}

}  // namespace lansator
