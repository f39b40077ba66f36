// Keys and signatures of the publishing tool: the launcher's form (what openssl writes and
// checks), owner-only private keys, and the program's errors and exit codes for bad key files.
#include <gtest/gtest.h>

#include "CoduriIesire.h"
#include "Semnare.h"
#include "ajutor/DosarTemporar.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#endif

namespace publicare {
namespace {

using lansator::teste::CitesteFisier;
using lansator::teste::DosarTemporar;
using lansator::teste::ExistaFisier;
using lansator::teste::ScrieFisier;

#ifndef _WIN32
// Runs a shell command line; its exit code, and its output in iesire.
int Ruleaza(const std::string& comanda, const std::string& iesire) {
    // The command's error stream joins its output in the file, which is overwritten by each call,
    // so its text must be read before the next one.
    const int stare = std::system((comanda + " >" + iesire + " 2>&1").c_str());
    // A command that did not end normally gives -1, which cannot equal a real exit code, as those
    // run from 0 to 255.
    return WIFEXITED(stare) ? WEXITSTATUS(stare) : -1;
}
#endif

TEST(Semnare, CheiaPrivataEsteDoarAProprietaruluiSiSemneazaCaOpenssl) {
#ifdef _WIN32
    GTEST_SKIP() << "publicare.exe does not sign";
#else
    DosarTemporar dosar;
    const std::string privata = dosar.Fisier("privata.pem");
    std::string publica, eroare;
    ASSERT_TRUE(CreeazaCheie(privata, publica, eroare)) << eroare;
    struct stat informatii {};
    ASSERT_EQ(stat(privata.c_str(), &informatii), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for group or others.
    EXPECT_EQ(informatii.st_mode & 0777, 0600u);
    // An uncompressed P-256 point has 65 bytes: the marker 04 and two coordinates of 32 bytes
    // each. In hexadecimal that makes 130 characters.
    ASSERT_EQ(publica.size(), 130u);
    EXPECT_EQ(publica.substr(0, 2), "04");

    std::string dinFisier;
    // The same reader takes a private PEM file, from which it derives the public key, and a text
    // file with the hexadecimal key and a line end. Both must give the key that CreeazaCheie
    // returned.
    ASSERT_TRUE(CitesteCheiaPublica(privata, dinFisier, eroare)) << eroare;
    EXPECT_EQ(dinFisier, publica);
    ScrieFisier(dosar.Fisier("publica.hex"), publica + "\n");
    ASSERT_TRUE(CitesteCheiaPublica(dosar.Fisier("publica.hex"), dinFisier, eroare)) << eroare;
    EXPECT_EQ(dinFisier, publica);

    // An existing key is never replaced.
    const std::string inainte = CitesteFisier(privata);
    std::string alta;
    // The second call must fail and also leave the file's bytes as they were, since overwriting
    // would lose the key behind earlier signatures.
    EXPECT_FALSE(CreeazaCheie(privata, alta, eroare));
    EXPECT_EQ(eroare, "exista deja " + privata);
    EXPECT_EQ(CitesteFisier(privata), inainte);

    CheiePrivata cheie;
    ASSERT_TRUE(CitesteCheiaPrivata(privata, cheie, eroare)) << eroare;
    const std::string manifest = "{\"versiune\": \"1\", \"fisiere\": []}";
    std::string semnatura;
    ASSERT_TRUE(cheie.Semneaza(manifest, semnatura, eroare)) << eroare;
    EXPECT_TRUE(SemnaturaValida(publica, manifest, semnatura));
    std::string schimbat = manifest;
    // Index 15 is the quote after the 1, so the text is no longer valid JSON. That does not matter
    // here: the signature covers raw bytes, and one changed byte must be enough to refuse it.
    schimbat[15] = '2';
    EXPECT_FALSE(SemnaturaValida(publica, schimbat, semnatura));
    // The signature must have its exact length: one extra zero byte or one missing final byte
    // makes it invalid, even though the manifest and key are right.
    EXPECT_FALSE(SemnaturaValida(publica, manifest, semnatura + '\0'));
    EXPECT_FALSE(SemnaturaValida(publica, manifest, semnatura.substr(0, semnatura.size() - 1)));

    ScrieFisier(dosar.Fisier("m.json"), manifest);
    ScrieFisier(dosar.Fisier("m.json.sig"), semnatura);
    const std::string d = dosar.Cale() + "/";
    // Needs the openssl command on the path. It derives the public key from the private file and
    // then verifies the signature from disk, so the key file, the signature form and the signed
    // bytes are all checked by a second implementation.
    EXPECT_EQ(Ruleaza("openssl ec -in " + privata + " -pubout -out " + d + "publica.pem", d + "o.txt"), 0);
    EXPECT_EQ(Ruleaza("openssl dgst -sha256 -verify " + d + "publica.pem -signature " + d + "m.json.sig " + d + "m.json",
                      d + "o.txt"),
              0)
        << CitesteFisier(d + "o.txt");
#endif
}

TEST(Semnare, ComenzileCheieSemnareVerificareSiCheiGresite) {
#ifdef _WIN32
    GTEST_SKIP() << "the program's exit codes are checked in the native build";
#else
    DosarTemporar dosar;
    const std::string d = dosar.Cale() + "/";
    ScrieFisier(d + "joc/a.txt", "abc");
    ScrieFisier(d + "gresita.pem", "nu este o cheie\n");
    // Makes dosar-cheie a directory: the path exists but cannot be read as a key, which must give
    // another message than a missing file.
    ScrieFisier(d + "dosar-cheie/x", "");
    // A well-formed key on another curve. It shows that being a readable PEM private key is not
    // enough and the curve must be P-256. A failure here stops the test, because a missing file
    // would give a different message in the table.
    ASSERT_EQ(Ruleaza("openssl ecparam -name secp384r1 -genkey -noout -out " + d + "p384.pem", d + "o.txt"), 0);
    const std::string p = PROGRAM_PUBLICARE " ";
    struct Caz {
        std::string argumente;
        int cod;
        std::string mesaj;  // expected in the output
    };
    // The cases form one sequence. The first key call creates cheie.pem and its repetition must be
    // refused; alta.pem is a second valid key. Generate signs m.json with cheie.pem, so check
    // passes with that key and fails with alta.pem. Then sign replaces m.json.sig using alta.pem,
    // and the two results swap. Moving a case across the generate or sign step changes what it
    // should expect. Missing, unreadable and unsuitable keys share the code CheieInvalida, so only
    // the message tells them apart.
    const Caz cazuri[] = {
        {"key", ArgumenteGresite, "publicare: key cere exact un fisier de cheie"},
        {"key " + d + "cheie.pem", Succes, "04"},
        {"key " + d + "cheie.pem", CheieInvalida, "publicare: exista deja " + d + "cheie.pem"},
        {"key " + d + "lipsa/cheie.pem", CheieInvalida, "publicare: nu pot crea " + d + "lipsa/cheie.pem: "},
        {"key " + d + "alta.pem", Succes, "04"},
        {"generate --folder " + d + "joc --versiune 1 --prima-lansare --iesire " + d + "m.json --cheie " + d + "lipsa.pem",
         CheieInvalida, "publicare: lipseste cheia " + d + "lipsa.pem"},
        {"generate --folder " + d + "joc --versiune 1 --prima-lansare --iesire " + d + "m.json --cheie " + d + "dosar-cheie",
         CheieInvalida, "publicare: nu pot citi cheia " + d + "dosar-cheie"},
        {"generate --folder " + d + "joc --versiune 1 --prima-lansare --iesire " + d + "m.json --cheie " + d + "gresita.pem",
         CheieInvalida, "publicare: " + d + "gresita.pem nu contine o cheie privata P-256 in forma PEM"},
        {"generate --folder " + d + "joc --versiune 1 --prima-lansare --iesire " + d + "m.json --cheie " + d + "p384.pem",
         CheieInvalida, "publicare: " + d + "p384.pem nu contine o cheie privata P-256 in forma PEM"},
        {"generate --folder " + d + "joc --versiune 1 --prima-lansare --iesire " + d + "m.json --cheie " + d + "cheie.pem", Succes,
         d + "m.json: 1 fisiere, 3 octeti (1 hashuite, 0 refolosite), numar 1, semnat"},
        {"check " + d + "m.json --cheie-publica " + d + "cheie.pem", Succes, "semnatura valida: cheia 04"},
        {"check " + d + "m.json --cheie-publica " + d + "alta.pem", SemnaturaGresita,
         "semnatura " + d + "m.json.sig nu se potriveste cu cheia " + d + "alta.pem"},
        {"check " + d + "m.json --cheie-publica " + d + "lipsa.pem", CheieInvalida, "lipseste cheia " + d + "lipsa.pem"},
        {"check " + d + "m.json --cheie-publica " + d + "gresita.pem", CheieInvalida,
         d + "gresita.pem nu contine o cheie publica P-256"},
        {"sign " + d + "m.json", ArgumenteGresite, "publicare: sign cere un manifest si --cheie"},
        {"sign " + d + "lipsa.json --cheie " + d + "alta.pem", ManifestInvalid, "publicare: nu pot citi " + d + "lipsa.json"},
        {"sign " + d + "m.json --cheie " + d + "dosar-cheie", CheieInvalida,
         "publicare: nu pot citi cheia " + d + "dosar-cheie"},
        {"sign " + d + "m.json --cheie " + d + "alta.pem", Succes, d + "m.json.sig"},
        {"check " + d + "m.json --cheie-publica " + d + "alta.pem --folder " + d + "joc --extra", Succes,
         "semnatura valida"},
        {"check " + d + "m.json --cheie-publica " + d + "cheie.pem", SemnaturaGresita, "nu se potriveste cu cheia"},
    };
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(caz.argumente);
        const std::string iesire = d + "iesire.txt";
        // Both checks are non-fatal, so one wrong case does not hide the results of those after
        // it, though later cases may fail in turn if a file they need was not written.
        EXPECT_EQ(Ruleaza(p + caz.argumente, iesire), caz.cod);
        const std::string text = CitesteFisier(iesire);
        EXPECT_NE(text.find(caz.mesaj), std::string::npos) << text;
    }
    // A refused key leaves no manifest behind.
    EXPECT_EQ(Ruleaza(p + "generate --folder " + d + "joc --versiune 1 --prima-lansare --iesire " + d + "n.json --cheie " + d +
                          "gresita.pem",
                      d + "o.txt"),
              CheieInvalida);
    // The name n.json is new to this test, so a file found here could only come from the refused
    // run. Both the manifest and its signature must be absent.
    EXPECT_FALSE(ExistaFisier(d + "n.json"));
    EXPECT_FALSE(ExistaFisier(d + "n.json.sig"));
    // Without a signature, check says so.
    std::remove((d + "m.json.sig").c_str());
    // The last signature was made with alta.pem, so its removal is the only reason for the
    // failure. The exit code is the same as for a signature that does not match; the message makes
    // the difference.
    EXPECT_EQ(Ruleaza(p + "check " + d + "m.json --cheie-publica " + d + "alta.pem", d + "o.txt"), SemnaturaGresita);
    EXPECT_NE(CitesteFisier(d + "o.txt").find("lipseste semnatura " + d + "m.json.sig"), std::string::npos);
#endif
}

}  // namespace
}  // namespace publicare
