/*
 * Pins down the path and file helpers: joining a folder with a relative path, file size,
 * modification time, and case handling limited to ASCII. Tests that need real files create them in
 * their own temporary folder. For exact times, SeteazaTimp stamps a file and TimpModificare reads
 * it back, so those values don't depend on the clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#ifdef _WIN32
#include <sys/utime.h>
#else
#include <utime.h>
#endif

#include "ajutor/DosarTemporar.h"
#include "disc/CaiLocale.h"

namespace lansator {
namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

TEST(CaleLocala, AdaugaSeparatorulPlatformei) {
    // A string, because adding a bare char to the literal "D" would be pointer arithmetic.
    const std::string sep(1, kSeparator);
    EXPECT_EQ(CaleLocala("D", "lib/a.dll"), "D" + sep + "lib/a.dll");
    EXPECT_EQ(CaleLocala("D" + sep, "lib/a.dll"), "D" + sep + "lib/a.dll");
    // A trailing slash already counts as a separator on either platform, and an empty folder adds
    // none.
    EXPECT_EQ(CaleLocala("D/", "x"), "D/x");
    EXPECT_EQ(CaleLocala("", "x"), "x");
    EXPECT_EQ(CaleLocala("D", "stare_descarcare.json"), "D" + sep + "stare_descarcare.json");
}

TEST(CaleLocala, PastreazaCaractereleUtf8) {
    const std::string dosar = "d\xC4\x83t\xC4\x83";  // "dătă"
    // The literal is split because the letter a is a hex digit and would be taken into the \x99
    // escape.
    const std::string cale = "\xC8\x99" "a/\xE2\x82\xAC.txt";
    EXPECT_EQ(CaleLocala(dosar, cale), dosar + std::string(1, kSeparator) + cale);
}

TEST(MarimeFisier, FisierDosarSiLipsa) {
    teste::DosarTemporar dosar;
    teste::ScrieFisier(dosar.Fisier("gol"), "");
    teste::ScrieFisier(dosar.Fisier("\xC8\x99ir/cinci"), "12345");
    // An empty file gives 0, which keeps it apart from the -1 of a missing path or a folder.
    EXPECT_EQ(MarimeFisier(dosar.Fisier("gol")), 0);
    EXPECT_EQ(MarimeFisier(dosar.Fisier("\xC8\x99ir/cinci")), 5);
    EXPECT_EQ(MarimeFisier(dosar.Fisier("lipsa")), -1);
    EXPECT_EQ(MarimeFisier(dosar.Cale()), -1);
    EXPECT_EQ(MarimeFisier(dosar.Fisier("\xC8\x99ir")), -1);
}

// Sets a file's modification time to whole seconds since 1970 through the C runtime.
void SeteazaTimp(const std::string& cale, std::int64_t secunde) {
#ifdef _WIN32
    struct __utimbuf64 timpi {secunde, secunde};
    ASSERT_EQ(_wutime64(CaleDinUtf8(cale).c_str(), &timpi), 0);
#else
    struct utimbuf timpi {static_cast<time_t>(secunde), static_cast<time_t>(secunde)};
    ASSERT_EQ(utime(cale.c_str(), &timpi), 0);
#endif
}

TEST(TimpModificare, UnitateaFisieruluiDeStare) {
    teste::DosarTemporar dosar;
    const std::string cale = dosar.Fisier("\xC8\x99" "a.txt");
    teste::ScrieFisier(cale, "x");
    // Expected values are nanoseconds counted from a zero point 6437664000 s after 1970: second
    // 1000000000 becomes -5437664000 * 10^9, which still fits in 64 bits.
    const std::pair<std::int64_t, std::int64_t> cazuri[] = {
        {0, -6437664000LL * 1000000000LL},
        {1000000000, (1000000000LL - 6437664000LL) * 1000000000LL},
        {1781000000, (1781000000LL - 6437664000LL) * 1000000000LL},
    };
    for (const auto& [secunde, asteptat] : cazuri) {
        SeteazaTimp(cale, secunde);
        EXPECT_EQ(TimpModificare(cale), asteptat) << secunde;
    }
    teste::ScrieFisier(cale, "y");
    const std::int64_t azi = TimpModificare(cale);
    EXPECT_LT(azi, 0);
    EXPECT_GT(azi, (1700000000LL - 6437664000LL) * 1000000000LL);
    // Whole seconds give multiples of 10^9, so -1 can't be mistaken for a real time.
    EXPECT_EQ(TimpModificare(dosar.Fisier("lipsa")), -1);
}

TEST(TimpModificare, IgnoraFractiunileDeSecunda) {
    teste::DosarTemporar dosar;
    const std::string cale = dosar.Fisier("a");
    teste::ScrieFisier(cale, "x");
    SeteazaTimp(cale, 1000000000);
    const auto p = CaleDinUtf8(cale);
    // With 750 ms added, the time is -5437663999.25 s from the zero point. Rounding it, or cutting
    // it toward zero, would give a second too many; it has to go down to -5437664000.
    std::filesystem::last_write_time(p, std::filesystem::last_write_time(p) + std::chrono::milliseconds(750));
    EXPECT_EQ(TimpModificare(cale), (1000000000LL - 6437664000LL) * 1000000000LL);
}

TEST(LaLitereMici, DoarAscii) {
    EXPECT_EQ(LaLitereMici("LANSATOR.EXE"), "lansator.exe");
    // The characters @ [ ` { sit right beside the ASCII letter ranges and catch a bound that is
    // off by one; the two bytes of É must stay as they are.
    EXPECT_EQ(LaLitereMici("\xC3\x89" "A@[`{z"), "\xC3\x89" "a@[`{z");
}

TEST(EgalFaraMajuscule, Cazuri) {
    const std::string mic = "ab12cdef" + std::string(56, 'e');
    std::string mare = mic;
    for (char& c : mare) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(EgalFaraMajuscule(mic, mare));
    EXPECT_FALSE(EgalFaraMajuscule(mic, mic.substr(1)));
    // é and É differ in their second byte, and no case folding applies outside ASCII.
    EXPECT_FALSE(EgalFaraMajuscule("\xC3\xA9", "\xC3\x89"));
    EXPECT_TRUE(EgalFaraMajuscule("", ""));
    EXPECT_FALSE(EgalFaraMajuscule("a", "b"));
}

}  // namespace
}  // namespace lansator
