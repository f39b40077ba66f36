/*
 * Runs the built command-line program through the shell, once for each row of a table, and checks
 * its exit code and a fragment of its output. One temporary folder holds the inputs written up
 * front and the files that successful rows leave behind, so the rows form a sequence: later ones
 * read the manifests and the store that earlier ones wrote. Standard output and error of a row go
 * to one file there, which the next row overwrites. On Windows the test only reports itself as
 * skipped, since the body relies on the POSIX wait-status macros.
 */
#include <gtest/gtest.h>

#include "CoduriIesire.h"
#include "ajutor/DosarTemporar.h"

#ifndef _WIN32
#include <sys/wait.h>

#include <cstdlib>
#endif

namespace publicare {
namespace {

using lansator::teste::DosarTemporar;
using lansator::teste::ScrieFisier;

// The program's exit code for each kind of bad input, and the message it prints.
TEST(ProgramPublicare, CoduriDeIesireSiMesaje) {
#ifdef _WIN32
    GTEST_SKIP() << "the program's exit codes are checked in the native build";
#else
    DosarTemporar dosar;
    // The sole file in joc, three bytes long: the counts "1 fisiere, 3 octeti" and "1 din 1
    // intrari" in the rows below come from it, so another file here would change them.
    ScrieFisier(dosar.Fisier("joc/a.txt"), "abc");
    // A colon is legal in a POSIX file name, so the file can exist on disk and still have its path
    // refused. The folder also lacks a.txt, which the later check of m.json against it reports as
    // missing.
    ScrieFisier(dosar.Fisier("rau/a:b"), "x");
    ScrieFisier(dosar.Fisier("reguli.txt"), "a.txt profil=pc\nlib/** profil\n");
    // JSON cut off inside an array. The exit code depends on its role: AnteriorInvalid when given
    // to --anterior, ManifestInvalid when given to check.
    ScrieFisier(dosar.Fisier("stricat.json"), "{\"fisiere\": [");
    // Pasted unquoted into a shell command, so the temporary path must hold no spaces or shell
    // characters.
    const std::string d = dosar.Cale() + "/";
    struct Caz {
        std::string argumente;
        int cod;
        // Matched as a substring, so a row can stop at ": " and leave out the reason that follows.
        std::string mesaj;  // expected in the output
    };
    // Keep the order: m.json gets serial 1, m2.json follows it with 2, and m3.json follows that
    // with an explicit 10. The compact rows need all three.
    const Caz cazuri[] = {
        {"", ArgumenteGresite, "publicare: lipseste comanda"},
        {"publica", ArgumenteGresite, "publicare: comanda necunoscuta publica"},
        {"generate --folder " + d + "joc", ArgumenteGresite, "publicare: generate cere --folder si --versiune"},
        {"generate --folder " + d + "joc --versiune 1 --culoare x", ArgumenteGresite,
         "publicare: optiune necunoscuta --culoare"},
        {"generate --folder " + d + "joc --versiune", ArgumenteGresite, "publicare: optiunea --versiune cere o valoare"},
        {"generate --folder " + d + "joc --versiune 1 --fire doi", ArgumenteGresite,
         "publicare: --fire cere un numar de la 0 la 256, nu \"doi\""},
        {"generate --folder " + d + "lipsa --versiune 1 --prima-lansare", DosarIlizibil, "publicare: nu pot citi dosarul " + d + "lipsa"},
        {"generate --folder " + d + "joc --versiune 1 --anterior " + d + "stricat.json", AnteriorInvalid,
         "publicare: manifest anterior " + d + "stricat.json: manifest ilizibil: "},
        {"generate --folder " + d + "joc --versiune 1 --anterior " + d + "lipsa.json", AnteriorInvalid,
         "publicare: manifest anterior: nu pot citi " + d + "lipsa.json"},
        {"generate --folder " + d + "joc --versiune 1 --prima-lansare --reguli " + d + "reguli.txt", ReguliGresite,
         "publicare: reguli: linia 2: asteptam cheie=valoare, nu \"profil\""},
        {"generate --folder " + d + "rau --versiune 1 --prima-lansare", CaiRefuzate, "publicare: refuzat: a:b: contine :"},
        {"generate --folder " + d + "joc --versiune 1 --prima-lansare --fara-depozit --iesire " + d + "lipsa/m.json",
         ScriereEsuata, "publicare: nu pot deschide " + d + "lipsa/m.json.tmp: "},
        // The store goes beside the manifest, before it: a missing folder stops it first.
        {"generate --folder " + d + "joc --versiune 1 --prima-lansare --iesire " + d + "lipsa/m.json", ScriereEsuata,
         "publicare: nu pot crea " + d + "lipsa/depozit: "},
        {"generate --folder " + d + "joc --versiune 1 --prima-lansare --petice 17", ArgumenteGresite,
         "publicare: --petice cere un numar de la 0 la 16"},
        {"check " + d + "stricat.json", ManifestInvalid, d + "stricat.json: manifest ilizibil: "},
        {"generate --folder " + d + "joc --versiune 1 --prima-lansare --iesire " + d + "m.json", Succes,
         d + "m.json: 1 fisiere, 3 octeti (1 hashuite, 0 refolosite), numar 1"},
        {"generate --folder " + d + "joc --versiune 1 --refolosire", ArgumenteGresite,
         "publicare: --refolosire cere --anterior"},
        {"check " + d + "m.json --folder " + d + "joc --extra", Succes, "lansatorul accepta 1 din 1 intrari, 3 octeti"},
        // Serials: a release follows the one now served, or says it is the channel's first.
        {"generate --folder " + d + "joc --versiune 2 --iesire " + d + "m2.json", NumarNesigur,
         "publicare: generate cere --anterior cu manifestul publicat acum, sau --prima-lansare pentru prima lansare "
         "a canalului"},
        {"generate --folder " + d + "joc --versiune 2 --prima-lansare --anterior " + d + "m.json", ArgumenteGresite,
         "publicare: --prima-lansare si --anterior se exclud"},
        {"generate --folder " + d + "joc --versiune 2 --anterior " + d + "m.json --numar 0", ArgumenteGresite,
         "publicare: --numar cere un numar intreg pozitiv, nu \"0\""},
        {"generate --folder " + d + "joc --versiune 2 --anterior " + d + "m.json --numar 1 --iesire " + d + "m2.json",
         NumarNesigur, "publicare: numarul 1 nu este peste numarul 1 al manifestului anterior " + d + "m.json"},
        {"generate --folder " + d + "joc --versiune 2 --anterior " + d + "m.json --iesire " + d + "m2.json", Succes,
         "numar 2"},
        {"generate --folder " + d + "joc --versiune 3 --anterior " + d + "m2.json --numar 10 --iesire " + d + "m3.json",
         Succes, "numar 10"},
        {"check " + d + "m.json --folder " + d + "rau", Diferente, "lipseste: a.txt"},
        {"compact " + d + "m.json", ArgumenteGresite, "publicare: compact cere --depozit si manifestele servite"},
        {"compact --depozit " + d + "depozit " + d + "m.json " + d + "m2.json " + d + "m3.json", Succes,
         "0 fisiere nefolosite, 0 octeti; "},
        // m3's index names m2's as its predecessor: no other release refers to it.
        {"compact --depozit " + d + "depozit " + d + "m.json " + d + "m2.json", Succes, "1 fisiere nefolosite, "},
        {"check " + d + "m.json --folder " + d + "lipsa", DosarIlizibil, "nu pot citi dosarul " + d + "lipsa"},
    };
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(caz.argumente);
        const std::string iesire = d + "iesire.txt";
        // The redirection of stderr must come after that of stdout, or errors would miss the file.
        const int stare = std::system((PROGRAM_PUBLICARE " " + caz.argumente + " >" + iesire + " 2>&1").c_str());
        // std::system returns a wait status, not an exit code; WEXITSTATUS has a meaning only
        // after a normal exit.
        ASSERT_TRUE(WIFEXITED(stare));
        EXPECT_EQ(WEXITSTATUS(stare), caz.cod);
        const std::string text = lansator::teste::CitesteFisier(iesire);
        EXPECT_NE(text.find(caz.mesaj), std::string::npos) << text;
    }
#endif
}

}  // namespace
}  // namespace publicare
