// The resources linked into this program are the launcher's own (lansator_resurse): each is
// read back from the module and checked in its own binary format.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "resurse/IdResurse.h"

namespace lansator::teste {
namespace {

// Checks the resources of the running test executable without any font or image library. A lookup
// returns a view of the resource's bytes, two small readers pick big-endian or little-endian
// numbers out of it, and the format readers built on those return the few header values that the
// tests compare. A name or header that is not found comes back as a marker string or with `gasit`
// still false, so it shows up as a failed expectation. The views own nothing and stay valid while
// the module is loaded; an absent resource gives an empty view.
std::string_view OcteteResursa(int id, const wchar_t* tip) {
    // A null name means the executable that started the process, so the resources must be linked
    // into the test program itself.
    HMODULE modul = GetModuleHandleW(nullptr);
    HRSRC gasita = FindResourceW(modul, MAKEINTRESOURCEW(id), tip);
    if (gasita == nullptr) return {};
    HGLOBAL incarcata = LoadResource(modul, gasita);
    const void* octeti = incarcata == nullptr ? nullptr : LockResource(incarcata);
    if (octeti == nullptr) return {};
    // The length has to come from the resource entry: the data has no terminator and may hold zero
    // bytes.
    return {static_cast<const char*>(octeti), SizeofResource(modul, gasita)};
}

// Most significant byte first: 01 02 gives 0x0102 = 258. Nothing is bounds-checked, so poz +
// lungime must lie inside the view, and more than four bytes would push the first ones out of the
// result. Without the unsigned cast, bytes from 0x80 up would sign-extend over the bits already
// gathered.
std::uint32_t Be(std::string_view octeti, std::size_t poz, int lungime) {
    std::uint32_t valoare = 0;
    for (int i = 0; i < lungime; ++i) valoare = valoare << 8 | static_cast<unsigned char>(octeti[poz + i]);
    return valoare;
}

// Walks from the last byte down, so the same shift gives the reverse order: 01 02 becomes 0x0201 =
// 513. The preconditions are those of Be.
std::uint32_t Le(std::string_view octeti, std::size_t poz, int lungime) {
    std::uint32_t valoare = 0;
    for (int i = lungime - 1; i >= 0; --i) valoare = valoare << 8 | static_cast<unsigned char>(octeti[poz + i]);
    return valoare;
}

// Windows English (platform 3, encoding 1, language 0x409) entry of an OpenType name table.
std::string NumeFont(std::string_view font, unsigned idNume) {
    if (font.size() < 12) return "<fara antet>";
    const std::uint32_t tabele = Be(font, 4, 2);
    // The second condition keeps each 16-byte directory record whole inside the file, whatever
    // count the header claims.
    for (std::uint32_t i = 0; i < tabele && 12 + 16 * (i + 1) <= font.size(); ++i) {
        const std::size_t intrare = 12 + 16 * i;
        if (font.substr(intrare, 4) != "name") continue;
        // Offset and length sit at 8 and 12 in the record, and the offset counts from the start of
        // the file. substr clips a length that is too long but throws on an offset past the end.
        const std::string_view tabel = font.substr(Be(font, intrare + 8, 4), Be(font, intrare + 12, 4));
        const std::uint32_t numar = Be(tabel, 2, 2), inceputSiruri = Be(tabel, 4, 2);
        for (std::uint32_t j = 0; j < numar && 6 + 12 * (j + 1) <= tabel.size(); ++j) {
            const std::size_t r = 6 + 12 * j;
            if (Be(tabel, r, 2) != 3 || Be(tabel, r + 2, 2) != 1 || Be(tabel, r + 4, 2) != 0x409 ||
                    Be(tabel, r + 6, 2) != idNume)
                continue;
            // A record's string offset counts from the string storage, not from the table, so both
            // offsets are added; the length is in bytes.
            const std::string_view sir = tabel.substr(inceputSiruri + Be(tabel, r + 10, 2), Be(tabel, r + 8, 2));
            std::string ascii;
            // Windows names are UTF-16 big-endian. Narrowing each unit to one char keeps ASCII
            // names only: 00 42 becomes "B". An odd last byte is ignored.
            for (std::size_t k = 0; k + 1 < sir.size(); k += 2) ascii += static_cast<char>(Be(sir, k, 2));
            return ascii;
        }
    }
    return "<lipsa>";
}

struct AntetImagine {
    std::uint32_t latime = 0, inaltime = 0, componente = 0, adancime = 0;
    bool gasit = false;
};

// The first frame header of a JPEG; `gasit` only for SOF0 (baseline).
AntetImagine AntetJpeg(std::string_view jpeg) {
    AntetImagine antet;
    if (jpeg.substr(0, 2) != "\xFF\xD8") return antet;
    for (std::size_t poz = 2; poz + 4 <= jpeg.size();) {
        if (static_cast<unsigned char>(jpeg[poz]) != 0xFF) return antet;
        const std::uint32_t marcaj = Be(jpeg, poz + 1, 1);
        // C0 to CF are frame headers except C4, C8 and CC, which share the range but carry no
        // frame size.
        if (marcaj >= 0xC0 && marcaj <= 0xCF && marcaj != 0xC4 && marcaj != 0xC8 && marcaj != 0xCC) {
            // Any other frame type, such as progressive (C2), ends the search with `gasit` false.
            // The last field read is at poz + 9, hence ten bytes.
            if (marcaj != 0xC0 || poz + 10 > jpeg.size()) return antet;
            antet.adancime = Be(jpeg, poz + 4, 1);
            antet.inaltime = Be(jpeg, poz + 5, 2);
            antet.latime = Be(jpeg, poz + 7, 2);
            antet.componente = Be(jpeg, poz + 9, 1);
            antet.gasit = true;
            return antet;
        }
        // The stored length counts its own two bytes but not the marker: a segment of length 16
        // moves poz by 18. Even a length of 0 moves it by 2, so the loop ends.
        poz += 2 + Be(jpeg, poz + 2, 2);
    }
    return antet;
}

// IHDR of a PNG: `componente` holds the colour type (6 is RGBA).
AntetImagine AntetPng(std::string_view png) {
    AntetImagine antet;
    // 29 bytes are the signature (8), the chunk length and type (4 + 4) and the 13 bytes of IHDR
    // data.
    if (png.size() < 29 || png.substr(0, 8) != "\x89PNG\r\n\x1A\n" || png.substr(12, 4) != "IHDR") return antet;
    antet.latime = Be(png, 16, 4);
    antet.inaltime = Be(png, 20, 4);
    antet.adancime = Be(png, 24, 1);
    antet.componente = Be(png, 25, 1);
    antet.gasit = true;
    return antet;
}

TEST(Resurse, FonturileAuFamiliileCautateDupaNume) {
    struct FontAsteptat {
        int id;
        const char* familie;
        const char* subfamilie;
    };
    // Name ids 1 and 2 are family and subfamily. The semi-bold face carries its weight in the
    // family name, so its subfamily is Regular.
    for (const FontAsteptat& asteptat : {FontAsteptat{ResursaFontCinzelDecorative, "Cinzel Decorative", "Bold"},
                                         FontAsteptat{ResursaFontSpectral, "Spectral", "Regular"},
                                         FontAsteptat{ResursaFontSpectralSemiBold, "Spectral SemiBold", "Regular"},
                                         FontAsteptat{ResursaFontCinzel, "Cinzel", "Bold"}}) {
        SCOPED_TRACE(asteptat.id);
        const std::string_view font = OcteteResursa(asteptat.id, RT_RCDATA);
        ASSERT_FALSE(font.empty());
        EXPECT_EQ(Be(font, 0, 4), 0x00010000u) << "nu este TrueType";
        EXPECT_EQ(NumeFont(font, 1), asteptat.familie);
        EXPECT_EQ(NumeFont(font, 2), asteptat.subfamilie);
    }
}

TEST(Resurse, FundalulEsteJpegDeBazaCuTreiComponente) {
    const AntetImagine antet = AntetJpeg(OcteteResursa(ResursaFundal, RT_RCDATA));
    ASSERT_TRUE(antet.gasit) << "fara SOF0";
    EXPECT_EQ(antet.latime, 2000u);
    EXPECT_EQ(antet.inaltime, 1240u);
    EXPECT_EQ(antet.componente, 3u);
    EXPECT_EQ(antet.adancime, 8u);
}

TEST(Resurse, SiglaEstePngRgbaPeOptBiti) {
    const AntetImagine antet = AntetPng(OcteteResursa(ResursaSigla, RT_RCDATA));
    ASSERT_TRUE(antet.gasit);
    EXPECT_EQ(antet.latime, 912u);
    EXPECT_EQ(antet.inaltime, 410u);
    EXPECT_EQ(antet.adancime, 8u);
    EXPECT_EQ(antet.componente, 6u);
}

// Group header: reserved, type, count; then 14-byte entries ending with the RT_ICON id.
TEST(Resurse, GrupulDeIconitePastreazaZeceImaginiPng) {
    const std::string_view grup = OcteteResursa(ResursaIcoana, RT_GROUP_ICON);
    ASSERT_GE(grup.size(), 6u);
    ASSERT_EQ(Le(grup, 4, 2), 10u);
    // The exact size, 146 bytes, also keeps the reads in the loop below inside the data.
    ASSERT_EQ(grup.size(), 6u + 14u * 10u);
    const std::vector<std::uint32_t> marimi{16, 20, 24, 32, 40, 48, 64, 96, 128, 256};
    for (std::size_t i = 0; i < marimi.size(); ++i) {
        const std::size_t intrare = 6 + 14 * i;
        // The width has a single byte, so 256 does not fit and is stored as 0.
        const std::uint32_t latura = Le(grup, intrare, 1) == 0 ? 256 : Le(grup, intrare, 1);
        EXPECT_EQ(latura, marimi[i]);
        EXPECT_EQ(Le(grup, intrare + 6, 2), 32u) << "biti pe pixel, imaginea " << i;
        const AntetImagine png = AntetPng(OcteteResursa(static_cast<int>(Le(grup, intrare + 12, 2)), RT_ICON));
        ASSERT_TRUE(png.gasit) << "imaginea " << i << " nu este PNG";
        EXPECT_EQ(png.latime, marimi[i]);
        EXPECT_EQ(png.inaltime, marimi[i]);
        EXPECT_EQ(png.componente, 6u);
    }
}

TEST(Resurse, ManifestulCereDrepturileApelantuluiSiDpiPeMonitor) {
    const std::string manifest(OcteteResursa(RESURSA_MANIFEST_APLICATIE, RT_MANIFEST));
    EXPECT_NE(manifest.find("name=\"Tavorin2.Lansator\""), std::string::npos);
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
    // The angle brackets demand that this be the element's whole text; a list of several modes
    // would not match.
    EXPECT_NE(manifest.find(">PerMonitorV2<"), std::string::npos);
}

}  // namespace
}  // namespace lansator::teste
