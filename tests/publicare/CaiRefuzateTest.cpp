/*
 * Checks which names the manifest generator refuses to publish, and with what exact message. Most
 * tests build a folder "joc" inside a temporary one, run Genereaza over it through GenereazaIn and
 * compare the result code and the whole error list. Names that a folder walk cannot produce go
 * straight to MotivCaleNesigura instead. Accepted names are read back with the launcher's own
 * parser, so that the two sides agree. Tests that need odd names, case-sensitive folders, links or
 * pipes are skipped on Windows.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "CaiPublicabile.h"
#include "Generare.h"
#include "ajutor/DosarTemporar.h"
#include "disc/CaiLocale.h"
#include "manifest/Manifest.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace publicare {
namespace {

using lansator::teste::DosarTemporar;
using lansator::teste::ExistaFisier;
using lansator::teste::ScrieFisier;
namespace fs = std::filesystem;

// The content goes in "joc", while manifest.json is expected next to it, in the temporary folder
// itself.
RezultatGenerare GenereazaIn(const DosarTemporar& dosar) {
    OptiuniGenerare optiuni;
    optiuni.dosar = dosar.Fisier("joc");
    optiuni.versiune = "1";
    return Genereaza(optiuni);
}

// Names a Linux file system holds and the launcher (or Windows) cannot use.
TEST(CaiRefuzate, FiecareNumeNesigurEsteRefuzatCuMotivul) {
#ifdef _WIN32
    // The skip leaves the test at once; the body is in the #else branch, so it is not even
    // compiled on Windows.
    GTEST_SKIP() << "these names cannot be created on Windows";
#else
    struct Caz {
        std::string cale;
        std::string motiv;
    };
    // Reserved names are matched without regard to case, and device names also inside a folder or
    // with an extension, as in d/con.txt. The last two are broken UTF-8: FF never occurs in it,
    // and C3 opens a two-byte sequence that 28 cannot continue.
    const Caz cazuri[] = {
        {"a\\b", "contine \\"},
        {"d/c:d", "contine : (unitate de disc sau flux)"},
        {"stare_descarcare.json", "este fisierul de stare al lansatorului"},
        {"Stare_Descarcare.JSON", "este fisierul de stare al lansatorului (pe Windows majusculele nu conteaza)"},
        {"VERSION.txt", "este fisierul de versiune scris de lansator"},
        {"stare_descarcare.jurnal", "este jurnalul starii lansatorului"},
        {"lansator.blocare", "este blocarea dosarului, tinuta de lansator"},
        {"Stare_Descarcare.Jurnal", "este jurnalul starii lansatorului (pe Windows majusculele nu conteaza)"},
        {"manifest_acceptat.json.sig", "este manifestul pastrat de lansator"},
        {"Manifest_Acceptat.json", "este manifestul pastrat de lansator (pe Windows majusculele nu conteaza)"},
        {"d/a?b", "contine un caracter interzis pe Windows"},
        {"d/a\x01", "contine un caracter interzis pe Windows"},
        {"d/con.txt", "foloseste un nume de dispozitiv rezervat pe Windows"},
        {"Lpt9", "foloseste un nume de dispozitiv rezervat pe Windows"},
        {"punct.", "are un nume terminat cu punct sau spatiu, pe care Windows il taie"},
        {"dosar /a", "are un nume terminat cu punct sau spatiu, pe care Windows il taie"},
        {"\xff.bin", "numele nu este UTF-8"},
        {"d/\xc3\x28", "numele nu este UTF-8"},
    };
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(caz.cale);
        // A new folder for each case, so the error list can be compared whole: one entry for the
        // bad name and none for bun.txt.
        DosarTemporar dosar;
        ScrieFisier(dosar.Fisier("joc/bun.txt"), "b");
        ScrieFisier(dosar.Fisier("joc/" + caz.cale), "x");
        const RezultatGenerare rezultat = GenereazaIn(dosar);
        EXPECT_EQ(rezultat.cod, CaiRefuzate);
        EXPECT_EQ(rezultat.erori, std::vector<std::string>{"refuzat: " + caz.cale + ": " + caz.motiv});
        // One refused name stops the whole publication; no manifest is written for the good file
        // alone.
        EXPECT_FALSE(ExistaFisier(dosar.Fisier("manifest.json")));
    }
#endif
}

TEST(CaiRefuzate, NumeleAcceptateDeLansatorSuntPublicate) {
    DosarTemporar dosar;
    // Near misses: ".." counts only as a whole segment, and the launcher's own file names are
    // reserved only at the root, not under x/.
    const std::vector<std::string> cai = {"..a", "a..b/c", "x/stare_descarcare.json", "x/version.txt", "ăîșț.txt"};
    for (const std::string& cale : cai) ScrieFisier(dosar.Fisier("joc/" + cale), cale);
    ASSERT_EQ(GenereazaIn(dosar).cod, Succes);
    lansator::Manifest manifest;
    std::string eroare;
    // Parsing must succeed before the files are counted, or the count would describe an unfilled
    // manifest.
    ASSERT_TRUE(lansator::ParseazaManifest(lansator::teste::CitesteFisier(dosar.Fisier("manifest.json")), "b",
                                           manifest, eroare));
    EXPECT_EQ(manifest.fisiere.size(), cai.size());
}

// Only whole paths collide. Lib and lib differ in case too, yet lib/b.dll has no counterpart and
// draws no error.
TEST(CaiRefuzate, NumeCareDiferaDoarPrinMajusculeSuntRefuzate) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows folders do not tell letter case apart";
#else
    DosarTemporar dosar;
    for (const char* cale : {"Lib/A.dll", "lib/a.dll", "lib/b.dll"}) ScrieFisier(dosar.Fisier(std::string("joc/") + cale), "x");
    const RezultatGenerare rezultat = GenereazaIn(dosar);
    EXPECT_EQ(rezultat.cod, CaiRefuzate);
    EXPECT_EQ(rezultat.erori, std::vector<std::string>{"refuzat: Lib/A.dll si lib/a.dll: difera doar prin majuscule"});
#endif
}

// A folder walk never meets these paths; a manifest written by hand may, and check names them.
TEST(CaiRefuzate, SegmentelePunctSauGoaleAuMotivulLor) {
    // Called directly because the file system resolves such segments: creating "a/./b" would
    // simply give a/b.
    for (const char* cale : {"a/./b", "./a", "a/.", ".", "a//b"}) {
        EXPECT_EQ(MotivCaleNesigura(cale), "contine un segment . sau gol") << cale;
    }
    // An empty reason means accepted; a name that merely starts with a dot is not a "." segment.
    EXPECT_EQ(MotivCaleNesigura("a/.b"), "");
}

// Windows folds letter case beyond ASCII: these pairs are one file there.
TEST(CaiRefuzate, MajusculeleDincoloDeAsciiSuntAceleasi) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows folders do not tell letter case apart";
#else
    // Folding has to work on code points, not bytes: capital sigma CE A3 becomes CF 83, with a
    // different lead byte. In the last pair the two letters move by different distances, U+042F to
    // U+044F but U+0401 to U+0451. The sigma row puts the difference in a folder name.
    const struct {
        const char* a;
        const char* b;
    } perechi[] = {
        {"\xc4\x82x.txt", "\xc4\x83x.txt"},              // Ăx, ăx
        {"d/\xc8\x98.txt", "d/\xc8\x99.txt"},            // Ș, ș
        {"\xce\xa3/a", "\xcf\x83/a"},                  // Σ, σ
        {"\xd0\xaf\xd0\x81", "\xd1\x8f\xd1\x91"},  // ЯЁ, яё
    };
    for (const auto& pereche : perechi) {
        SCOPED_TRACE(pereche.b);
        DosarTemporar dosar;
        ScrieFisier(dosar.Fisier(std::string("joc/") + pereche.a), "x");
        ScrieFisier(dosar.Fisier(std::string("joc/") + pereche.b), "y");
        const RezultatGenerare rezultat = GenereazaIn(dosar);
        EXPECT_EQ(rezultat.cod, CaiRefuzate);
        EXPECT_EQ(rezultat.erori, std::vector<std::string>{std::string("refuzat: ") + pereche.a + " si " + pereche.b +
                                                           ": difera doar prin majuscule"});
    }
#endif
}

TEST(CaiRefuzate, LegaturileSpreFisiereDinDosarSuntUrmateCelelalteRefuzate) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need privileges on Windows";
#else
    struct Caz {
        std::string tinta;  // relative to the link's folder, joc/
        std::string motiv;  // "" when published
    };
    // The outside target really exists, so that row is refused for its place and not for a missing
    // file.
    const Caz cazuri[] = {
        {"date/a.bin", ""},
        {"../afara.txt", "legatura simbolica spre afara dosarului"},
        {"lipsa.bin", "legatura simbolica fara tinta"},
        {"date", "legatura simbolica spre ceva ce nu e fisier"},
    };
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(caz.tinta);
        DosarTemporar dosar;
        ScrieFisier(dosar.Fisier("joc/date/a.bin"), "abc");
        ScrieFisier(dosar.Fisier("afara.txt"), "secret");
        // The target is stored as written and need not exist, which is what makes the lipsa.bin
        // case possible.
        fs::create_symlink(caz.tinta, lansator::CaleDinUtf8(dosar.Fisier("joc/legatura")));
        const RezultatGenerare rezultat = GenereazaIn(dosar);
        if (caz.motiv.empty()) {
            EXPECT_EQ(rezultat.cod, Succes);
            // The link and the file it points to are published as two entries.
            EXPECT_EQ(rezultat.fisiere, 2u);
        } else {
            EXPECT_EQ(rezultat.cod, CaiRefuzate);
            EXPECT_EQ(rezultat.erori, std::vector<std::string>{"refuzat: legatura: " + caz.motiv});
        }
    }

    DosarTemporar dosar;
    // mkfifo does not create parent folders, so joc must exist first.
    fs::create_directories(lansator::CaleDinUtf8(dosar.Fisier("joc")));
    // A pipe must be recognised by its type: opening it for reading would wait for a writer that
    // never comes.
    ASSERT_EQ(mkfifo(dosar.Fisier("joc/teava").c_str(), 0600), 0);
    EXPECT_EQ(GenereazaIn(dosar).erori, std::vector<std::string>{"refuzat: teava: nu este un fisier obisnuit"});
#endif
}

}  // namespace
}  // namespace publicare
