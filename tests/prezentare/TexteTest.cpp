// Every row of the text table in both languages, byte for byte.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "prezentare/Texte.h"

namespace {

// Turns the wide text of the interface into UTF-8 bytes, so that it can be compared with the
// narrow strings of the table and printed readably when a row fails.
std::string Utf8(const wchar_t* text) {
    const int lungime = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // Sized with the terminator included, since the second call writes it too.
    std::string rezultat(static_cast<std::size_t>(lungime), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, rezultat.data(), lungime, nullptr, nullptr);
    // If it stayed, the std::string would be one byte longer than the expected text and every
    // comparison would fail.
    rezultat.pop_back();  // the terminator
    return rezultat;
}

struct Rand {
    IdText id;
    const char* romana;
    const char* engleza;
};

// Diacritics spelt as code points: comma-below s and t, the one-character ellipsis.
const Rand randuri[] = {
    {TextVersiune, "versiunea", "version"},
    {TextNoutati, "NOUT\u0102\u021AI", "NEWS"},
    {TextNoutatiSeIncarca, "Nout\u0103\u021Bile se \u00EEncarc\u0103\u2026", "Loading news\u2026"},
    {TextServer, "SERVER", "SERVER"},
    {TextOnline, "Online", "Online"},
    {TextOffline, "Offline", "Offline"},
    {TextSeVerifica, "Se verific\u0103\u2026", "Checking\u2026"},
    {TextInJoc, "\u00EEn joc", "in game"},
    {TextLiber, "liber", "free"},
    {TextAglomerat, "aglomerat", "busy"},
    {TextPlin, "plin", "full"},
    {TextSite, "SITE", "SITE"},
    {TextDiscord, "DISCORD", "DISCORD"},
    {TextCont, "CONT", "ACCOUNT"},
    {TextJoaca, "JOAC\u0102", "PLAY"},
    {TextReincearca, "RE\u00CENCEARC\u0102", "RETRY"},
    {TextPauza, "Pauz\u0103", "Pause"},
    {TextReia, "Reia", "Resume"},
    {TextRepara, "Repar\u0103", "Repair"},
    {TextSetari, "Set\u0103ri", "Settings"},
    {TextSePregateste, "Se preg\u0103te\u0219te\u2026", "Preparing\u2026"},
    {TextSeContacteaza, "Se contacteaz\u0103 serverul\u2026", "Contacting the server\u2026"},
    {TextSeVerificaFisierele, "Se verific\u0103 fi\u0219ierele", "Checking files"},
    {TextSeRepara, "Se repar\u0103: verific toate fi\u0219ierele", "Repairing: checking every file"},
    {TextSeDescarcaActualizarea, "Se descarc\u0103 actualizarea", "Downloading update"},
    {TextSeDescarcaLansator, "Se descarc\u0103 un lansator nou", "Downloading a new launcher"},
    {TextDescarcareInPauza, "Desc\u0103rcare \u00EEn pauz\u0103", "Download paused"},
    {TextGataDeJoc, "Gata de joc", "Ready to play"},
    {TextFaraConexiune, "F\u0103r\u0103 conexiune: jocul e deja instalat", "Offline: the game is already installed"},
    {TextJoculRuleaza, "Tavorin2 ruleaz\u0103 deja", "Tavorin2 is already running"},
    {TextActualizareEsuata, "Actualizarea a e\u0219uat", "Update failed"},
    {TextFisiere, "fi\u0219iere", "files"},
    {TextRamasSecunde, "\u00EEnc\u0103 %d s", "%d s left"},
    {TextRamasMinute, "\u00EEnc\u0103 %d min", "%d min left"},
    {TextRamasOreMinute, "\u00EEnc\u0103 %d h %d min", "%d h %d min left"},
    {TextSeparatorZecimal, ",", "."},
    {TextTotulLaZi, "totul e la zi", "everything is up to date"},
    {TextLipsesteJocul, "Nu g\u0103sesc Tavorin2.exe l\u00E2ng\u0103 lansator.", "Tavorin2.exe is missing next to the launcher."},
    {TextJoculNuPorneste, "Nu pot porni Tavorin2.exe.", "Could not start Tavorin2.exe."},
    {TextLipsesteConfig, "Nu g\u0103sesc config.exe \u00EEn dosarul jocului.", "config.exe is missing from the game folder."},
    {TextJoculDupaActualizare, "Jocul porne\u0219te dup\u0103 ce se termin\u0103 actualizarea.", "The game starts once the update is finished."},
    {TextServerulNuRaspunde, "Serverul de actualiz\u0103ri nu r\u0103spunde.", "The update server is not responding."},
    {TextFisierNeadus, "Un fi\u0219ier n-a putut fi adus:", "A file could not be downloaded:"},
    {TextSiInca, "\u0219i \u00EEnc\u0103 %d", "and %d more"},
    {TextInstalat, "(instalat %ls)", "(installed %ls)"},
};

// The size check together with id == i proves that the table has each id exactly once and in enum
// order. A text added to the enum therefore needs its row at the same position here.
TEST(Texte, FiecareRandInAmbeleLimbi) {
    // An assertion, not an expectation: with a different count the rows could not be matched to
    // the ids, so the test stops.
    ASSERT_EQ(std::size(randuri), static_cast<std::size_t>(NumarTexte));
    for (std::size_t i = 0; i < std::size(randuri); ++i) {
        const Rand& rand = randuri[i];
        EXPECT_EQ(static_cast<std::size_t>(rand.id), i);
        // Formats such as "%d min left" are compared unfilled, so a changed or lost conversion
        // shows up here as well.
        EXPECT_EQ(Utf8(TextInterfata(rand.id, 0)), rand.romana) << "row " << i;
        EXPECT_EQ(Utf8(TextInterfata(rand.id, 1)), rand.engleza) << "row " << i;
    }
}

// Values on both sides of the valid range, 2 and -1, fall back to language 0. The PLAY text suits
// this because its two translations differ, so a fallback to English would be noticed.
TEST(Texte, OriceAltaLimbaEsteRomana) {
    EXPECT_STREQ(TextInterfata(TextJoaca, 2), TextInterfata(TextJoaca, 0));
    EXPECT_STREQ(TextInterfata(TextJoaca, -1), TextInterfata(TextJoaca, 0));
}

}  // namespace
