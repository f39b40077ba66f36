/*
 * Compares a published folder with its manifest and checks the exact report lines that Verifica
 * returns. The fixture generates a valid manifest for three files, and each test then alters the
 * files, the manifest or the options before calling Verifica. The tests cover a matching folder,
 * each kind of difference in a folder, entries that the launcher drops, and manifests that cannot
 * be used.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "Generare.h"
#include "Verificare.h"
#include "ajutor/DosarTemporar.h"

namespace publicare {
namespace {

using lansator::teste::DosarTemporar;
using lansator::teste::ScrieFisier;

// Has the right length and only hexadecimal digits, so an entry that carries it is not dropped or
// reported because of its digest. It need not match a real file, as the test that uses it compares
// no folder.
const std::string kDigest(64, 'a');

class Verificare : public ::testing::Test {
protected:
    // The files have 3, 4 and 2 bytes, hence the 3 entries and 9 bytes in the reports. No output
    // path is set, and the manifest is then read from beside joc, where it does not count as an
    // extra file. A fatal failure here keeps the test body from running.
    void SetUp() override {
        ScrieFisier(dosar.Fisier("joc/a.txt"), "abc");
        ScrieFisier(dosar.Fisier("joc/lib/b.dll"), "bbbb");
        ScrieFisier(dosar.Fisier("joc/pack/c.bin"), "cc");
        OptiuniGenerare generare;
        generare.dosar = dosar.Fisier("joc");
        generare.versiune = "7";
        ASSERT_EQ(Genereaza(generare).cod, Succes);
        optiuni.manifest = dosar.Fisier("manifest.json");
        optiuni.dosar = dosar.Fisier("joc");
    }

    DosarTemporar dosar;
    OptiuniVerificare optiuni;
};

TEST_F(Verificare, UnDosarIdenticTrece) {
    optiuni.extra = true;
    const RezultatVerificare rezultat = Verifica(optiuni);
    EXPECT_EQ(rezultat.cod, Succes);
    // Comparing the whole list also proves that no difference or extra file was reported.
    EXPECT_EQ(rezultat.linii, std::vector<std::string>{"versiune \"7\": lansatorul accepta 3 din 3 intrari, 9 octeti"});
}

TEST_F(Verificare, FiecareDiferentaEsteNumita) {
    // With the size unchanged, only the digest can reveal this edit.
    ScrieFisier(dosar.Fisier("joc/a.txt"), "abd");  // same size, other digest
    ScrieFisier(dosar.Fisier("joc/lib/b.dll"), "b");
    lansator::teste::ScrieFisier(dosar.Fisier("joc/nou.txt"), "n");
    std::filesystem::remove(std::filesystem::u8path(dosar.Fisier("joc/pack/c.bin")));

    RezultatVerificare rezultat = Verifica(optiuni);
    EXPECT_EQ(rezultat.cod, Diferente);
    const std::vector<std::string> asteptate = {
        "versiune \"7\": lansatorul accepta 3 din 3 intrari, 9 octeti",
        "marime gresita: lib/b.dll are 1 octeti in loc de 4",
        "lipseste: pack/c.bin",
    };
    // One line more than the fixed ones, for the digest of a.txt. The exact count also shows that
    // b.dll is reported for its size alone and that nou.txt goes unmentioned while extra is off.
    // The digest line comes last although a.txt sorts first.
    ASSERT_EQ(rezultat.linii.size(), asteptate.size() + 1);
    for (std::size_t i = 0; i < asteptate.size(); ++i) EXPECT_EQ(rezultat.linii[i], asteptate[i]);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix and
    // leaves the rest of the line open.
    EXPECT_EQ(rezultat.linii[3].rfind("sha256 gresit: a.txt are ", 0), 0u) << rezultat.linii[3];

    optiuni.extra = true;
    rezultat = Verifica(optiuni);
    EXPECT_EQ(rezultat.linii.back(), "in plus: nou.txt");
}

TEST_F(Verificare, IntrarileAruncateDeLansatorSuntNumiteCuRegula) {
    // Closes the open path string and completes the entry, so the entries that use it are correct
    // apart from their path. Joined directly to the opening quote, it gives the empty path of
    // entry 2.
    const std::string e = R"(", "octeti": 1, "sha256": ")" + kDigest + "\"}";
    ScrieFisier(optiuni.manifest, R"({"versiune": "8", "fisiere": [
        {"cale": "bun.txt", "octeti": 1, "sha256": ")" + kDigest + R"("},
        5,
        {"cale": ")" + e + R"(,
        {"cale": "/abs)" + e + R"(,
        {"cale": "a\\b)" + e + R"(,
        {"cale": "X:/a)" + e + R"(,
        {"cale": "a/../b)" + e + R"(,
        {"cale": "a/)" + e + R"(,
        {"cale": "stare_descarcare.json)" + e + R"(,
        {"cale": "fara_marime", "sha256": ")" + kDigest + R"("},
        {"cale": "negativ", "octeti": -1, "sha256": ")" + kDigest + R"("},
        {"cale": "scurt", "octeti": 1, "sha256": "abc"},
        {"cale": "nehex", "octeti": 1, "sha256": ")" + std::string(64, 'z') + R"("},
        {"cale": "bun.txt", "octeti": 1, "sha256": ")" + kDigest + R"("},
        {"cale": "Bun.txt", "octeti": 1, "sha256": ")" + kDigest + R"("}
    ]})");
    // Without a folder only the manifest itself is judged; otherwise its invented files would be
    // reported as missing.
    optiuni.dosar.clear();
    const RezultatVerificare rezultat = Verifica(optiuni);
    EXPECT_EQ(rezultat.cod, Diferente);
    // Entries 1 to 11 are dropped, each with its index and the rule it broke, leaving 4 of 15 with
    // one byte each. The last three lines concern accepted entries: a digest that is not
    // hexadecimal, a repeated path, and two paths that differ only in case are reported but still
    // counted.
    const std::vector<std::string> asteptate = {
        "versiune \"8\": lansatorul accepta 4 din 15 intrari, 4 octeti",
        "aruncata: fisiere[1]: nu este un obiect",
        "aruncata: fisiere[2] \"\": cale refuzata: cale goala",
        "aruncata: fisiere[3] \"/abs\": cale refuzata: incepe cu /",
        "aruncata: fisiere[4] \"a\\b\": cale refuzata: contine \\",
        "aruncata: fisiere[5] \"X:/a\": cale refuzata: contine : (unitate de disc sau flux)",
        "aruncata: fisiere[6] \"a/../b\": cale refuzata: contine segmentul ..",
        "aruncata: fisiere[7] \"a/\": cale refuzata: se termina cu /",
        "aruncata: fisiere[8] \"stare_descarcare.json\": cale refuzata: este fisierul de stare al lansatorului",
        "aruncata: fisiere[9] \"fara_marime\": \"octeti\" lipseste sau e negativ",
        "aruncata: fisiere[10] \"negativ\": \"octeti\" lipseste sau e negativ",
        "aruncata: fisiere[11] \"scurt\": \"sha256\" nu are 64 de caractere",
        "sha256 nehexazecimal, nu se va potrivi niciodata: nehex",
        "dublura: bun.txt",
        "Bun.txt si bun.txt: difera doar prin majuscule",
    };
    EXPECT_EQ(rezultat.linii, asteptate);
}

TEST_F(Verificare, UnManifestRespinsDeLansatorEsteInvalid) {
    struct Caz {
        const char* text;  // nullptr: no file
        const char* linie;
    };
    const Caz cazuri[] = {
        {nullptr, "nu pot citi "},
        {"{\"fisiere\": [] x", "manifest ilizibil: "},
        {"{\"versiune\": \"1\"}", "manifestul nu contine \"fisiere\""},
    };
    for (const Caz& caz : cazuri) {
        // Clears the manifest of the setup or the previous case, so the null case really finds no
        // file. Removing a file that is already absent is not an error.
        std::filesystem::remove(std::filesystem::u8path(optiuni.manifest));
        if (caz.text != nullptr) ScrieFisier(optiuni.manifest, caz.text);
        const RezultatVerificare rezultat = Verifica(optiuni);
        EXPECT_EQ(rezultat.cod, ManifestInvalid);
        // Must hold before the first line is read below. It also shows that the folder, still set
        // by the fixture, adds no lines once the manifest is refused.
        ASSERT_EQ(rezultat.linii.size(), 1u);
        EXPECT_NE(rezultat.linii[0].find(caz.linie), std::string::npos) << rezultat.linii[0];
    }
}

}  // namespace
}  // namespace publicare
