// The helper's messages to the launcher that started it: what the helper writes reads back the
// same, and nothing else a pipe may carry is taken for a message.
#include <gtest/gtest.h>

#include <string>

#include "rulare/MesajeAjutor.h"

namespace lansator::teste {
namespace {

// Takes off one newline at most. CitesteMesaj is given a line without its ending, the form in
// which CititorLinii hands lines out.
std::string FaraLinieNoua(std::string text) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

TEST(MesajeAjutor, CeScrieAjutorulSeCitesteLaFel) {
    MesajAjutor etapa;
    etapa.tip = TipMesajAjutor::Etapa;
    etapa.etapa = Etapa::DescarcareLansator;

    // The counters all differ, so two fields swapped in writing or reading cannot pass unnoticed.
    MesajAjutor progres;
    progres.tip = TipMesajAjutor::Progres;
    progres.etapa = Etapa::Descarcare;
    progres.progres.faza = FazaProgres::Descarcare;
    // Holds a two-byte UTF-8 character, which must come back byte for byte.
    progres.progres.element = "lib/\xc8\x98tefan/b.pyd";
    progres.progres.fisierCurent = 3;
    progres.progres.fisiereTotal = 7;
    // Both byte counts are above 4294967295, so a passage through 32 bits would change them.
    progres.progres.octetiFacuti = 5'000'000'000LL;
    progres.progres.octetiTotal = 9'000'000'000LL;
    progres.progres.octetiRefolositi = 12;
    progres.progres.octetiInstalare = 95000000;
    progres.progres.alteInZbor = 2;
    progres.progres.viteza = 1234.5;

    MesajAjutor sfarsit;
    sfarsit.tip = TipMesajAjutor::Sfarsit;
    sfarsit.rezultat.etapa = Etapa::Eroare;
    sfarsit.rezultat.tipEroare = FisierNeadus;
    // The detail carries another detail as its reason, so the comparison below covers the nesting
    // and the inner arguments too.
    sfarsit.rezultat.detaliu = DetaliuCuMotiv(CodDetaliu::GazdeEsuate,
                                              Detaliu(CodDetaliu::EroareWinHttp, {"h:1", "WinHttpReadData", "12030"}));
    // The quotes, the tab and the newline must all be escaped. A raw newline would also split the
    // message in two, since the newline is what ends a message.
    sfarsit.rezultat.detaliu.intrare = "nu pot scrie \"a\tb\"\n";
    sfarsit.rezultat.cereElevare = true;
    sfarsit.rezultat.totaluri.fisiereDescarcate = 4;
    sfarsit.rezultat.totaluri.octetiDescarcati = 1LL << 40;
    sfarsit.rezultat.totaluri.octetiRefolositi = 9;

    for (const MesajAjutor& scris : {etapa, progres, sfarsit}) {
        const std::string linie = ScrieMesaj(scris);
        SCOPED_TRACE(linie);
        ASSERT_EQ(linie.back(), '\n');
        EXPECT_EQ(linie.find('\n'), linie.size() - 1) << "one message, one line";
        MesajAjutor citit;
        std::string eroare;
        ASSERT_TRUE(CitesteMesaj(FaraLinieNoua(linie), citit, eroare)) << eroare;
        EXPECT_EQ(citit.tip, scris.tip);
        // A final message carries its stage inside rezultat, the other two in etapa itself, so
        // each kind is compared where it keeps it.
        if (scris.tip == TipMesajAjutor::Sfarsit) {
            EXPECT_EQ(citit.rezultat.etapa, scris.rezultat.etapa);
            EXPECT_EQ(citit.rezultat.tipEroare, scris.rezultat.tipEroare);
            EXPECT_EQ(citit.rezultat.detaliu, scris.rezultat.detaliu);
            EXPECT_EQ(citit.rezultat.cereElevare, scris.rezultat.cereElevare);
            EXPECT_EQ(citit.rezultat.anulata, scris.rezultat.anulata);
            EXPECT_EQ(citit.rezultat.totaluri.fisiereDescarcate, scris.rezultat.totaluri.fisiereDescarcate);
            EXPECT_EQ(citit.rezultat.totaluri.octetiDescarcati, scris.rezultat.totaluri.octetiDescarcati);
            EXPECT_EQ(citit.rezultat.totaluri.octetiRefolositi, scris.rezultat.totaluri.octetiRefolositi);
        } else {
            EXPECT_EQ(citit.etapa, scris.etapa);
        }
        if (scris.tip == TipMesajAjutor::Progres) {
            const Progres& a = citit.progres;
            const Progres& b = scris.progres;
            EXPECT_EQ(a.faza, b.faza);
            EXPECT_EQ(a.element, b.element);
            EXPECT_EQ(a.fisierCurent, b.fisierCurent);
            EXPECT_EQ(a.fisiereTotal, b.fisiereTotal);
            EXPECT_EQ(a.octetiFacuti, b.octetiFacuti);
            EXPECT_EQ(a.octetiTotal, b.octetiTotal);
            EXPECT_EQ(a.octetiRefolositi, b.octetiRefolositi);
            EXPECT_EQ(a.octetiInstalare, b.octetiInstalare);
            EXPECT_EQ(a.alteInZbor, b.alteInZbor);
            EXPECT_DOUBLE_EQ(a.viteza, b.viteza);
        }
    }
}

// Long texts are cut on a character boundary when written, so that the line stays readable.
TEST(MesajeAjutor, UnTextPreaLungEsteTaiatLaScriereIntreCaractere) {
    MesajAjutor sfarsit;
    sfarsit.tip = TipMesajAjutor::Sfarsit;
    sfarsit.rezultat.etapa = Etapa::Eroare;
    // Builds one single-byte character followed by two-byte ones, so that every boundary between
    // characters falls at an odd length. The loop writes in pairs and needs kLungimeMaximaText to
    // be even: with a limit of 4 the text has 5 bytes, with pairs at 1-2 and 3-4.
    std::string lung = "x" + std::string(kLungimeMaximaText, '\0');
    for (std::size_t i = 1; i < lung.size(); i += 2) {
        lung[i] = '\xc8';
        lung[i + 1] = '\x9b';
    }
    sfarsit.rezultat.detaliu = DetaliuText(lung);
    // The same overlong text goes into two fields, so each is over the limit alone and both
    // together are about twice over it.
    sfarsit.rezultat.detaliu.intrare = lung;
    MesajAjutor citit;
    std::string eroare;
    ASSERT_TRUE(CitesteMesaj(FaraLinieNoua(ScrieMesaj(sfarsit)), citit, eroare)) << eroare;
    const DetaliuEroare& detaliu = citit.rezultat.detaliu;
    ASSERT_EQ(detaliu.argumente.size(), 1u);
    EXPECT_LE(detaliu.intrare.size() + detaliu.argumente[0].size(), kLungimeMaximaText) << "the texts share one limit";
    // With an even limit, an odd length above the limit less 2 can only be the limit less 1. That
    // leaves one byte for the argument, just its leading "x". For a limit of 4 the lengths are 3
    // and 1.
    EXPECT_GT(detaliu.intrare.size(), kLungimeMaximaText - 2);
    EXPECT_EQ(detaliu.intrare.size() % 2, 1u) << "cut inside a character";
    EXPECT_EQ(detaliu.argumente[0].size() % 2, 1u) << "cut inside a character";
}

TEST(MesajeAjutor, OriceAltcevaDecatUnMesajAlAjutoruluiEsteRefuzat) {
    // The cases below spoil these fragments by replacing the first match of a short text, so the
    // order and the values of the fields matter. The first "3" is octetiFacuti, the first ":1," is
    // faza, the first ":2," is fisiereTotal, and cutting at the last comma drops viteza.
    const std::string progres =
        R"("faza":1,"element":"a","fisierCurent":1,"fisiereTotal":2,"octetiFacuti":3,"octetiTotal":4,)"
        R"("octetiRefolositi":0,"octetiInstalare":0,"alteInZbor":0,"viteza":1.5)";
    // Here the first ":0" is tipEroare, the first "false" is anulata and the first empty string is
    // intrare. A field added ahead of them could shift an edit to another place.
    const std::string sfarsit =
        R"("tipEroare":0,"detaliu":{"cod":0,"intrare":"","argumente":[],"motiv":[]},"anulata":false,"cereElevare":false,"fisiereDescarcate":0,)"
        R"("octetiDescarcati":0,"octetiRefolositi":0)";
    // The fields the cases below spoil, as they are, make messages.
    for (const std::string& valid : {R"({"tip":"progres","etapa":4,)" + progres + "}",
                                     R"({"tip":"sfarsit","etapa":9,)" + sfarsit + "}"}) {
        MesajAjutor mesaj;
        std::string eroare;
        EXPECT_TRUE(CitesteMesaj(valid, mesaj, eroare)) << valid << ": " << eroare;
    }
    // Several numbers sit just past a limit. 4294967296 is 2^32 and would become 0 if cut to 32
    // bits; 18446744073709551615 is 2^64 - 1 and would become -1 if taken as signed. Stage 9 is
    // accepted in a final message above, so 10 is the first one beyond. A text one byte over the
    // limit is refused on reading, although the writer would have cut it.
    const struct {
        const char* caz;
        std::string linie;
    } cazuri[] = {
        {"gol", ""},
        {"nu e JSON", "etapa 4"},
        {"tablou", "[1,2]"},
        {"doua obiecte", R"({"tip":"etapa","etapa":1}{"tip":"etapa","etapa":2})"},
        {"fara tip", R"({"etapa":1})"},
        {"tip necunoscut", R"({"tip":"porneste","etapa":1,"program":"cmd.exe"})"},
        {"tip numar", R"({"tip":1,"etapa":1})"},
        {"etapa text", R"({"tip":"etapa","etapa":"1"})"},
        {"etapa zecimala", R"({"tip":"etapa","etapa":1.5})"},
        {"etapa negativa", R"({"tip":"etapa","etapa":-1})"},
        {"etapa dincolo de ultima", R"({"tip":"etapa","etapa":10})"},
        {"etapa enorma", R"({"tip":"etapa","etapa":18446744073709551615})"},
        {"jocul pornit, de la ajutor", R"({"tip":"etapa","etapa":8})"},
        {"o etapa de sfarsit fara rezultat", R"({"tip":"etapa","etapa":6})"},
        {"progres intr-o etapa de sfarsit", R"({"tip":"progres","etapa":6,)" + progres + "}"},
        {"progres fara viteza", R"({"tip":"progres","etapa":4,)" + progres.substr(0, progres.rfind(',')) + "}"},
        {"progres cu octeti negativi",
         R"({"tip":"progres","etapa":4,)" + std::string(progres).replace(progres.find("3"), 1, "-3") + "}"},
        {"progres cu viteza negativa",
         R"({"tip":"progres","etapa":4,)" + std::string(progres).replace(progres.find("1.5"), 3, "-1.5") + "}"},
        {"progres cu faza necunoscuta",
         R"({"tip":"progres","etapa":4,)" + std::string(progres).replace(progres.find(":1,"), 3, ":7,") + "}"},
        {"progres cu fisiere peste 32 de biti",
         R"({"tip":"progres","etapa":4,)" + std::string(progres).replace(progres.find(":2,"), 3, ":4294967296,") +
             "}"},
        {"sfarsit intr-o etapa de lucru", R"({"tip":"sfarsit","etapa":4,)" + sfarsit + "}"},
        {"sfarsit cu tip de eroare necunoscut",
         R"({"tip":"sfarsit","etapa":9,)" + std::string(sfarsit).replace(sfarsit.find(":0"), 2, ":3") + "}"},
        {"sfarsit cu boolean numar",
         R"({"tip":"sfarsit","etapa":9,)" + std::string(sfarsit).replace(sfarsit.find("false"), 5, "0") + "}"},
        {"text peste limita",
         R"({"tip":"sfarsit","etapa":9,)" +
             std::string(sfarsit).replace(sfarsit.find(R"("")"), 2, "\"" + std::string(kLungimeMaximaText + 1, 'a') + "\"") +
             "}"},
        {"UTF-8 gresit", "{\"tip\":\"sfarsit\",\"etapa\":9," +
                             std::string(sfarsit).replace(sfarsit.find(R"("")"), 2, "\"\xff\xfe\"") + "}"},
        {"linie peste limita", R"({"tip":"etapa","etapa":1,"x":")" + std::string(kLungimeMaximaMesaj, 'a') + "\"}"},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.caz);
        MesajAjutor mesaj;
        std::string eroare;
        EXPECT_FALSE(CitesteMesaj(caz.linie, mesaj, eroare));
        // A refusal must also give its reason; an empty text here fails the case.
        EXPECT_FALSE(eroare.empty());
    }
}

TEST(CititorLinii, LiniiRupteInBucatiSeRefacIarOLiniePreaLungaSeVedeInainteDeSfarsitulEi) {
    CititorLinii cititor;
    std::string linie;
    // One whole line and the beginning of a second, as a pipe may deliver them in a single read.
    const std::string flux = "{\"a\":1}\n{\"b\"";
    cititor.Adauga(flux.data(), flux.size());
    ASSERT_TRUE(cititor.Urmatoarea(linie));
    EXPECT_EQ(linie, "{\"a\":1}");
    EXPECT_FALSE(cititor.Urmatoarea(linie)) << "half a line is no line";
    // Rest tells that bytes of an unfinished line are held; it turns false once the line has been
    // completed and taken.
    EXPECT_TRUE(cititor.Rest());
    cititor.Adauga(":2}\n", 4);
    ASSERT_TRUE(cititor.Urmatoarea(linie));
    EXPECT_EQ(linie, "{\"b\":2}");
    EXPECT_FALSE(cititor.Rest());

    // One byte over the limit and no newline: the reader has to report it from the length alone.
    const std::string lunga(kLungimeMaximaMesaj + 1, 'a');
    cititor.Adauga(lunga.data(), lunga.size());
    EXPECT_FALSE(cititor.Urmatoarea(linie));
    EXPECT_TRUE(cititor.PreaLunga()) << "must not wait for the end of an endless line";
    // A fresh reader, because the first still holds the long text. Exactly kLungimeMaximaMesaj
    // bytes are still within the limit, so the bound is inclusive.
    CititorLinii altul;
    altul.Adauga(lunga.data(), kLungimeMaximaMesaj);
    EXPECT_FALSE(altul.PreaLunga());
}

}  // namespace
}  // namespace lansator::teste
