// The console front end's lansator.log under Wine against the test update hosts: what a run
// leaves there, and that a log nobody can write changes nothing else.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ServereHttp.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/VersiuniPublicate.h"
#include "aplicatie/VariabilaMediu.h"
#include "platforma/ManerWindows.h"
#include "transport/winhttp/Utf8InUtf16.h"

namespace lansator::teste {
namespace {

// The position of each expected piece, each searched after the previous one; a missing piece
// fails the test with the log.
void InOrdine(const std::string& jurnal, const std::vector<std::string>& bucati) {
    std::size_t pozitie = 0;
    for (const std::string& bucata : bucati) {
        const std::size_t gasita = jurnal.find(bucata, pozitie);
        // ASSERT returns from this helper alone, not from the calling test. It stops at the first
        // missing piece, since later positions would mean nothing.
        ASSERT_NE(gasita, std::string::npos) << "\"" << bucata << "\" missing or out of order in:\n" << jurnal;
        // Continuing after the end of the match keeps one stretch of text from satisfying two
        // expected pieces.
        pozitie = gasita + bucata.size();
    }
}

// Three troubles are arranged in one run: the first host's manifest answer fails, one file gets a
// 503, and another has a published hash its content does not match. The log must tell them in the
// order they happened.
TEST(JurnalRulareTest, RezervaReincercareaSiFisierulEsuatAjungInJurnalInOrdine) {
    const DosarServit server = DosarServitNou();
    PublicaVersiune(server.cale, "1",
                    {{"data/mic.pak", ContinutDeTest(1000, 1), "", ""},
                     {"data/rau.pak", ContinutDeTest(2000, 2), "", std::string(64, 'a')}});
    const std::string baza = "/date/" + server.nume;
    AdaugaComportament(baza + "/manifest.json", "taie=100");
    // The 503 is passing: the closing log line counts one file and 1000 B downloaded, which is
    // mic.pak after its retry.
    AdaugaComportament(baza + "/data/mic.pak", "cod=503");
    DosarTemporar local;
    DosarTemporar joc;
    const VariabilaMediu variabila(L"LOCALAPPDATA", Utf8InUtf16(local.Cale()));

    const RezultatConsola rezultat = RuleazaConsola(
        joc.Cale(), "--url-actualizare http://" + AdresaServer("defecte") + baza + " --gazda-rezerva " +
                        AdresaServer("defecte2") + " --transferuri 1");  // one entry after the other
    // One file that fails for good is enough for exit code 4, even though the other arrived.
    EXPECT_EQ(rezultat.cod, 4) << rezultat.iesire;
    const std::string principala = AdresaServer("defecte") + " (http)";
    const std::string rezerva = AdresaServer("defecte2") + " (http)";
    // Pieces begin at the "] " that closes a line's prefix and stop before text that varies, such
    // as the duration after "1000 B in ". The planned size is worked out from both files: 1000 +
    // 2000 bytes is 3000 / 1024, shown as 2.9 KiB.
    InOrdine(CitesteFisier(local.Fisier("Tavorin2/lansator.log")),
             {"] pornire: LansatorConsola ",
              "] dosarul jocului: " + joc.Cale() + "; linia de comanda: ",
              "] actualizare pornita; starea locala: versiunea \"\", incompleta, 0 fisiere\n",
              "] " + principala + " a esuat (",
              "); incerc " + rezerva + "\n",
              "] " + rezerva + " a raspuns in locul lui " + principala + "\n",
              "] manifest de la " + rezerva + ", ",
              "] semnatura de la " + principala + "\n",
              "] semnatura manifestului e valida\n",
              "] manifest: versiunea \"1\", numarul 0, 2 fisiere\n",
              "] plan: 2 fisiere, 2.9 KiB; din 2 fisiere, 0 verificate dupa stare si 0 hashuite\n",
              "] data/mic.pak: HTTP 503 pentru http://" + AdresaServer("defecte") + baza +
                  "/data/mic.pak; reincerc peste 1500 ms\n",
              "] fisier esuat: data/rau.pak -- sha256 gresit la data/rau.pak (cod 1, cod de sistem 0)\n",
              "] sfarsit: etapa 9 Eroare, eroare 2: data/rau.pak -- sha256 gresit la data/rau.pak; etape 0 1 2 4 9; "
              "descarcate 1 fisiere, 1000 B in "});
}

TEST(JurnalRulareTest, UnJurnalCareNuPoateFiScrisNuSchimbaNimic) {
    const DosarServit server = DosarServitNou();
    const std::vector<FisierVersiune> fisiere = {{"Tavorin2.exe", ContinutDeTest(5000, 1), "", ""},
                                                 {"data/a.pak", ContinutDeTest(3000, 2), "", ""}};
    PublicaVersiune(server.cale, "1", fisiere);
    DosarTemporar local;
    DosarTemporar joc;
    // Neither the per-user folder (a file stands where it would be) nor the game folder's log
    // (held open with no sharing) can be written.
    ScrieFisier(local.Fisier("Tavorin2"), "nu e un dosar");
    // A share mode of 0 refuses every other open while this handle lives, and CREATE_ALWAYS leaves
    // the file empty, which the size check at the end relies on.
    ManerWindows blocat(CreateFileW(Utf8InUtf16(joc.Fisier("lansator.log")).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(blocat.Valid());
    const VariabilaMediu variabila(L"LOCALAPPDATA", Utf8InUtf16(local.Cale()));

    const RezultatConsola rezultat = RuleazaConsola(joc.Cale(), "--url-actualizare " + server.url);
    EXPECT_EQ(rezultat.cod, 0) << rezultat.iesire;
    // The same path through the stages as a healthy run, ending in 6; the run with a failed file
    // above ends in 9, Eroare.
    EXPECT_EQ(rezultat.etape, "0 1 2 4 6") << rezultat.iesire;
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print thousands of bytes of content on a
    // mismatch.
    for (const FisierVersiune& fisier : fisiere) EXPECT_TRUE(CitesteFisier(joc.Fisier(fisier.cale)) == fisier.continut);
    LARGE_INTEGER marime = {};
    // The size is read through the handle already held, as opening the file again would be refused
    // too.
    ASSERT_TRUE(GetFileSizeEx(blocat.Get(), &marime));
    EXPECT_EQ(marime.QuadPart, 0);
}

TEST(JurnalRulareTest, AjutorulSpuneUndeEJurnalul) {
    DosarTemporar local;
    DosarTemporar joc;
    // The help text must show the path built from this value, so the variable has to be in place
    // before the program starts.
    const VariabilaMediu variabila(L"LOCALAPPDATA", Utf8InUtf16(local.Cale()));
    const RezultatConsola rezultat = RuleazaConsola(joc.Cale(), "--ajutor");
    EXPECT_EQ(rezultat.cod, 0);
    EXPECT_NE(rezultat.iesire.find("jurnalul " + local.Cale() + "\\Tavorin2\\lansator.log"), std::string::npos)
        << rezultat.iesire;
}

// Nothing per file or block: a fresh install of many files adds next to nothing to the log
// of a fresh install of a few.
TEST(JurnalRulareTest, JurnalulUneiInstalariNoiNuCresteCuFisierele) {
    long long marimi[2] = {};
    const std::size_t numere[2] = {10, 300};
    for (int i = 0; i < 2; ++i) {
        // Server, local data and game folder are new in each round; a log or state left from the
        // first would spoil the comparison.
        const DosarServit server = DosarServitNou();
        std::vector<FisierVersiune> fisiere;
        // The number f keeps names unique while f % 20 spreads them over at most 20 folders: f =
        // 25 gives data/5/f25.pak with 125 bytes.
        for (std::size_t f = 0; f < numere[i]; ++f)
            fisiere.push_back({"data/" + std::to_string(f % 20) + "/f" + std::to_string(f) + ".pak",
                               ContinutDeTest(100 + f % 900, static_cast<unsigned>(f)), "", ""});
        PublicaVersiune(server.cale, "1", fisiere);
        DosarTemporar local;
        DosarTemporar joc;
        const VariabilaMediu variabila(L"LOCALAPPDATA", Utf8InUtf16(local.Cale()));
        const RezultatConsola rezultat = RuleazaConsola(joc.Cale(), "--url-actualizare " + server.url);
        ASSERT_EQ(rezultat.cod, 0) << rezultat.iesire;
        // Signed, so that the subtraction below cannot wrap round to a huge number if the second
        // log is the shorter one.
        marimi[i] = static_cast<long long>(CitesteFisier(local.Fisier("Tavorin2/lansator.log")).size());
        std::printf("instalare noua de %zu fisiere: jurnal de %lld octeti\n", numere[i], marimi[i]);
    }
    // The second install has 290 more files, so even one byte for each would break the limit of
    // 200. The slack leaves room for longer numbers in the summary lines, such as 300 in place of
    // 10.
    EXPECT_LT(marimi[1] - marimi[0], 200);
}

}  // namespace
}  // namespace lansator::teste
