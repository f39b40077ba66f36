/*
 * Compares the text LinieJurnal returns for a moment, a label and an event with exact expected
 * strings. The first test fixes the layout and the zero padding, the second the clean-up of line
 * breaks and web addresses inside the event, the third the cut at kLungimeMaximaEveniment. No
 * state is shared, so the tests can run in any order.
 */
#include "comun/Jurnal.h"

#include <gtest/gtest.h>

#include <string>

namespace lansator {
namespace {

TEST(JurnalTest, LiniaAreTimpulEtichetaSiEvenimentul) {
    // The one-digit parts and the 42 ms show the padding: month 3 becomes 03 and 42 becomes 042.
    MomentUtc moment;
    moment.an = 2026;
    moment.luna = 3;
    moment.zi = 7;
    moment.ora = 4;
    moment.minut = 5;
    moment.secunda = 9;
    moment.milisecunda = 42;
    EXPECT_EQ(LinieJurnal(moment, "4412 sincronizare", "plan: 3 fisiere"),
              "2026-03-07T04:05:09.042Z [4412 sincronizare] plan: 3 fisiere\n");
}

TEST(JurnalTest, EvenimentulRamaneOSinguraLinieFaraSecrete) {
    const struct {
        const char* nume;
        std::string eveniment;
        std::string asteptat;
    } cazuri[] = {
        {"linii multiple", "eroare\r\nlinia a doua\tcu tab", "eroare  linia a doua cu tab"},
        {"interogare", "HTTP 404 pentru https://gazda/date/a.pak?cheie=secret&x=1 dupa",
         "HTTP 404 pentru https://gazda/date/a.pak dupa"},
        {"fragment si majuscule", "HTTP://Gazda:8080/date#parte \"http://x/y?z\"",
         "HTTP://Gazda:8080/date \"http://x/y\""},
        {"doua adrese", "http://a/b?c http://d/e?f", "http://a/b http://d/e"},
        {"semn de intrebare in afara unei adrese", "ce? gazda?", "ce? gazda?"},
        {"UTF-8 intact", "dosar: C:\\Jocuri\\Tavorin2 \xC8\x99i \xC8\x9B", "dosar: C:\\Jocuri\\Tavorin2 \xC8\x99i \xC8\x9B"},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        // A default MomentUtc gives the fixed prefix 1970-01-01T00:00:00.000Z, so the cases differ
        // just in the event text.
        const std::string linie = LinieJurnal(MomentUtc(), "t", caz.eveniment);
        EXPECT_EQ(linie, "1970-01-01T00:00:00.000Z [t] " + caz.asteptat + "\n");
    }
}

TEST(JurnalTest, UnEvenimentLungEsteTaiatLaGranitaUnuiCaracter) {
    // Two-byte characters from an odd offset: the limit falls inside one of them.
    const std::string eveniment = "x" + std::string() + [] {
        std::string s;
        for (int i = 0; i < 2000; ++i) s += "\xC8\x99";
        return s;
    }();
    const std::string linie = LinieJurnal(MomentUtc(), "t", eveniment);
    const std::string prefix = "1970-01-01T00:00:00.000Z [t] ";
    ASSERT_EQ(linie.back(), '\n');
    const std::string pastrat = linie.substr(prefix.size(), linie.size() - prefix.size() - 1);
    // The event has 1 + 2000 * 2 = 4001 bytes and its characters end at odd sizes, so one byte
    // below the limit is the longest whole-character cut.
    EXPECT_EQ(pastrat.size(), kLungimeMaximaEveniment - 1);
    EXPECT_EQ(pastrat, eveniment.substr(0, kLungimeMaximaEveniment - 1));
}

}  // namespace
}  // namespace lansator
