/*
 * Runs the release generator on small folders built in a temporary directory and reads the
 * resulting manifest back with the launcher's own parser. A test writes files under joc, may set
 * the rule text and the reuse switch kept in the fixture, then calls the fixture's Genereaza and
 * compares digests, order, numbers or error messages. Reuse of an earlier manifest is observed by
 * planting a digest that no file has: if it turns up in the new manifest, the entry was copied,
 * and if the real one does, the file was read. That earlier manifest works together with a side
 * file named after it with .fapte added, so tests that forge or move one have to think of the
 * other.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "Generare.h"
#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "disc/CaiLocale.h"
#include "manifest/Manifest.h"
#include "sha256/Sha256.h"

namespace publicare {
namespace {

using lansator::teste::CitesteFisier;
using lansator::teste::DosarTemporar;
using lansator::teste::ScrieFisier;

// Written out by hand so that at least one expected digest does not come from the same hashing
// code that the other checks call.
const std::string kDigestAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
// Has the length of a real digest, so the manifest parser still accepts an entry that carries it.
const std::string kDigestFals(64, 'f');
const std::string kDigestGol = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

// Googletest builds a new fixture for each test, so the folder, the rules and the reuse switch
// start fresh every time. Inside one test they persist between runs, and the loops below set them
// again for each case.
class Generare : public ::testing::Test {
protected:
    std::string Lansare(const std::string& relativ) const { return dosar.Fisier("joc/" + relativ); }
    void Scrie(const std::string& relativ, const std::string& continut) const { ScrieFisier(Lansare(relativ), continut); }

    // Hides the free function of the same name, which is why the call at the end is qualified. The
    // default output lies beside joc and not in it, so ordinary tests do not mix the manifest with
    // the release being described.
    RezultatGenerare Genereaza(const std::string& anterior = "", const std::string& iesire = "") const {
        OptiuniGenerare optiuni;
        optiuni.dosar = dosar.Fisier("joc");
        optiuni.versiune = "1.2.3";
        optiuni.anterior = anterior;
        optiuni.refolosire = refolosire;
        optiuni.iesire = iesire.empty() ? dosar.Fisier("manifest.json") : iesire;
        // With no rule text the option stays unset, so a reguli.txt left by an earlier call in the
        // same test has no effect.
        if (!reguli.empty()) {
            ScrieFisier(dosar.Fisier("reguli.txt"), reguli);
            optiuni.reguli = dosar.Fisier("reguli.txt");
        }
        return publicare::Genereaza(optiuni);
    }

    lansator::Manifest Citeste(const std::string& cale) const {
        lansator::Manifest manifest;
        std::string eroare;
        EXPECT_TRUE(lansator::ParseazaManifest(CitesteFisier(cale), "https://h/date", manifest, eroare)) << eroare;
        return manifest;
    }

    std::string Digest(const std::string& cale, const lansator::Manifest& manifest) const {
        for (const auto& intrare : manifest.fisiere) {
            if (intrare.cale == cale) return intrare.sha256;
        }
        // An absent path gives an empty text, which can never equal a 64-character digest, so the
        // comparison in the caller fails instead of passing unnoticed.
        return "";
    }

    // Sets a file's modification time to a whole second: an hour ago, plus secunde.
    void FixeazaTimpul(const std::string& relativ, int secunde) const {
        // The base time is fixed once per fixture, so two calls with the same number of seconds
        // give exactly the same time, even with a rewrite of the file in between.
        std::filesystem::last_write_time(lansator::CaleDinUtf8(Lansare(relativ)), baza + std::chrono::seconds(secunde));
    }

    // The text with every recorded digest replaced by one that no file here has.
    static std::string Falsifica(std::string text) {
        // Must match the generator's spacing exactly, including the blank after the colon;
        // otherwise nothing is replaced. The same key is searched in the manifest and in the side
        // file. The replacement is as long as the digest it covers, so later positions do not
        // shift.
        const std::string cheie = "\"sha256\": \"";
        for (std::size_t pozitie = text.find(cheie); pozitie != std::string::npos; pozitie = text.find(cheie, pozitie + 1))
            text.replace(pozitie + cheie.size(), 64, kDigestFals);
        return text;
    }

    DosarTemporar dosar;
    // Cut to whole seconds so that a file system or runtime that drops fractions still returns the
    // value that was set.
    const std::filesystem::file_time_type baza =
        std::chrono::time_point_cast<std::chrono::seconds>(std::filesystem::file_time_type::clock::now()) -
        std::chrono::hours(1);
    std::string reguli;
    bool refolosire = false;
};

// Covers a complete release in one run: an empty file, one just over 1 MiB, a non-ASCII path and
// content, and rules that overlap.
TEST_F(Generare, ManifestulEsteAcceptatIntregDeLansator) {
    const std::string mare(1048577, 'x');
    Scrie("a.txt", "abc");
    Scrie("gol.dat", "");
    Scrie("lib/mare.dll", mare);
    Scrie("locale/ro/știri.txt", "ă");
    Scrie("setari/optiuni.cfg", "o=1");
    Scrie("mobil/texturi.bin", "m");
    Scrie("override/index.txt", "i");
    // mobil/texturi.bin matches two rules. The profile comes from the later one, while the url
    // stays from the earlier one because the later rule does not set it. In the url, {cale} is
    // replaced by the file's path in the release.
    reguli = "# comentariu\n"
             "setari/*.cfg politica=instalare\n"
             "mobil/** profil=mobil url=https://cdn.example/x/{cale}\n"
             "**/*.bin profil=mobil2\n";

    const RezultatGenerare rezultat = Genereaza();
    ASSERT_EQ(rezultat.cod, Succes) << (rezultat.erori.empty() ? "" : rezultat.erori[0]);
    EXPECT_EQ(rezultat.iesire, dosar.Fisier("manifest.json"));
    // The manifest is first written under this neighbouring name and then moved into place, so
    // nothing may remain there after a success.
    EXPECT_FALSE(lansator::teste::ExistaFisier(dosar.Fisier("manifest.json.tmp")));

    const lansator::Manifest manifest = Citeste(rezultat.iesire);
    EXPECT_EQ(manifest.versiune, "1.2.3");
    // One term per file, in the order they were written above. The 2 is the single letter ă, which
    // takes two bytes in UTF-8; the sum is 1048587.
    EXPECT_EQ(manifest.total_octeti, 3 + 0 + 1048577 + 2 + 3 + 1 + 1);
    const std::vector<std::string> ordine = {"a.txt", "gol.dat", "lib/mare.dll", "locale/ro/știri.txt",
                                             "mobil/texturi.bin", "override/index.txt", "setari/optiuni.cfg"};
    ASSERT_EQ(manifest.fisiere.size(), ordine.size());
    for (std::size_t i = 0; i < ordine.size(); ++i) {
        const lansator::IntrareManifest& intrare = manifest.fisiere[i];
        EXPECT_EQ(intrare.cale, ordine[i]);
        EXPECT_EQ(intrare.octeti, lansator::MarimeFisier(Lansare(intrare.cale))) << intrare.cale;
        std::string asteptat;
        ASSERT_TRUE(lansator::Sha256Fisier(lansator::teste::DiscSimplu(), Lansare(intrare.cale), asteptat));
        EXPECT_EQ(intrare.sha256, asteptat) << intrare.cale;
    }
    EXPECT_EQ(Digest("a.txt", manifest), kDigestAbc);
    EXPECT_EQ(Digest("gol.dat", manifest), kDigestGol);

    // The fixed positions here and below rely on the order checked above: 0 is a.txt, 4 is
    // mobil/texturi.bin and 6 is setari/optiuni.cfg.
    const auto& mobil = manifest.fisiere[4];
    EXPECT_EQ(mobil.profil, "mobil2");  // the last rule setting a key wins
    EXPECT_EQ(mobil.url, "https://cdn.example/x/mobil/texturi.bin");
    EXPECT_EQ(manifest.fisiere[6].politica, "instalare");
    EXPECT_EQ(manifest.fisiere[0].profil, "comun");
    EXPECT_EQ(manifest.fisiere[0].politica, "sincron");
    EXPECT_EQ(manifest.fisiere[0].url, "https://h/date/a.txt");
}

// The names separate byte order from other orders. B (0x42) comes before a (0x61), which an order
// that ignores case would reverse, and ä starts with 0xC3 in UTF-8, so it follows ~ (0x7E) only if
// bytes are compared as unsigned.
TEST_F(Generare, IesireaEsteAceeasiLaFiecareRulareSiSortataPeOcteti) {
    for (const char* nume : {"a", "B", "~", "ä", "d/z", "d/A"}) Scrie(nume, nume);
    ASSERT_EQ(Genereaza("", dosar.Fisier("m1.json")).cod, Succes);
    ASSERT_EQ(Genereaza("", dosar.Fisier("m2.json")).cod, Succes);
    const std::string text = CitesteFisier(dosar.Fisier("m1.json"));
    // The two runs differ in output name and in time, so neither may leave a trace in the
    // manifest.
    EXPECT_EQ(text, CitesteFisier(dosar.Fisier("m2.json")));

    const lansator::Manifest manifest = Citeste(dosar.Fisier("m1.json"));
    std::vector<std::string> cai;
    for (const auto& intrare : manifest.fisiere) cai.push_back(intrare.cale);
    EXPECT_EQ(cai, (std::vector<std::string>{"B", "a", "d/A", "d/z", "~", "ä"}));
}

TEST_F(Generare, OMutareEsuataNuLasaFisierulLateral) {
    Scrie("a.txt", "abc");
    // The file inside keeps the folder from being empty, so moving a plain file over it fails
    // after the temporary file has been written.
    lansator::teste::ScrieFisier(dosar.Fisier("ocupat/x"), "");  // the output name is a folder
    const RezultatGenerare rezultat = Genereaza("", dosar.Fisier("ocupat"));
    EXPECT_EQ(rezultat.cod, ScriereEsuata);
    ASSERT_EQ(rezultat.erori.size(), 1u);
    // Searching backwards from position 0 is a test for a prefix; what follows the two paths in
    // the message is left open.
    EXPECT_EQ(rezultat.erori[0].rfind("nu pot muta " + dosar.Fisier("ocupat.tmp") + " peste " + dosar.Fisier("ocupat"), 0),
              0u)
        << rezultat.erori[0];
    EXPECT_FALSE(lansator::teste::ExistaFisier(dosar.Fisier("ocupat.tmp")));
}

TEST_F(Generare, ManifestulScrisInDosarNuIntraInLansare) {
    Scrie("a.txt", "abc");
    ASSERT_EQ(Genereaza("", Lansare("manifest.json")).cod, Succes);
    // The second run is the one that counts: by now the first run's manifest and its side file
    // already lie in the release folder, and a.txt must still be the only entry.
    ASSERT_EQ(Genereaza("", Lansare("manifest.json")).cod, Succes);
    EXPECT_EQ(Citeste(Lansare("manifest.json")).fisiere.size(), 1u);
}

// Builds that give every file one fixed time, or rewrite a file within one tick of the clock,
// leave size and time as they were: the new bytes must still be published.
TEST_F(Generare, UnFisierRescrisCuAceeasiMarimeSiAcelasiTimpPrimesteAmprentaNoua) {
    // The sizes 1000, 1001 and 1002 tell the files apart, while the rewrite below keeps each size
    // and modification time and changes only the content from a to b.
    const std::vector<std::string> nume = {"Tavorin2.exe", "lib/a.dll", "pack/b.bin"};
    for (std::size_t i = 0; i < nume.size(); ++i) {
        Scrie(nume[i], std::string(1000 + i, 'a'));
        FixeazaTimpul(nume[i], 0);
    }
    const std::string anterior = dosar.Fisier("lansarea1.json");
    ASSERT_EQ(Genereaza("", anterior).cod, Succes);
    for (std::size_t i = 0; i < nume.size(); ++i) {
        Scrie(nume[i], std::string(1000 + i, 'b'));
        FixeazaTimpul(nume[i], 0);
    }
    const struct {
        const char* nume;
        std::string anterior;
        bool refolosire;
    } moduri[] = {{"fara manifest anterior", "", false},
                  {"cu manifestul anterior", anterior, false},
                  {"cu manifestul anterior si refolosire", anterior, true}};
    for (const auto& mod : moduri) {
        SCOPED_TRACE(mod.nume);
        refolosire = mod.refolosire;
        const RezultatGenerare rezultat = Genereaza(mod.anterior);
        ASSERT_EQ(rezultat.cod, Succes);
        // Holds in the third mode too: equal size and equal modification time are not enough for
        // reuse when the file was rewritten after the previous manifest.
        EXPECT_EQ(rezultat.refolosite, 0u);
        const lansator::Manifest manifest = Citeste(dosar.Fisier("manifest.json"));
        for (const std::string& cale : nume) {
            std::string asteptat;
            ASSERT_TRUE(lansator::Sha256Fisier(lansator::teste::DiscSimplu(), Lansare(cale), asteptat));
            EXPECT_EQ(Digest(cale, manifest), asteptat) << cale;
        }
    }
}

// The previous manifest records a digest no file has: a file that keeps it was not read.
TEST_F(Generare, RefolosireaPastreazaAmprentaFaraCitireDoarCandFisierulNuSePoateFiSchimbat) {
#ifdef _WIN32
    // The cases below need times strictly before and strictly after a stored one, so the step has
    // to be large enough to survive being stored.
    const auto pas = std::chrono::seconds(1);  // the runtime sets file times in whole seconds
#else
    const auto pas = std::chrono::nanoseconds(1);
#endif
    Scrie("viitor.bin", "aaaa");
    Scrie("trecut.bin", "bbbb");
    // The two files are limited by different times. For viitor.bin it is the modification time, an
    // hour ahead; for trecut.bin it is the change time, which is the present because setting an
    // old modification time is itself a change.
    const auto viitor = std::filesystem::file_time_type::clock::now() + std::chrono::hours(1);
    std::filesystem::last_write_time(lansator::CaleDinUtf8(Lansare("viitor.bin")), viitor);
    FixeazaTimpul("trecut.bin", 0);  // an hour ago; its change time is now
    // Read back instead of reusing the value above, since storing may have rounded it and the case
    // of equal times needs an exact match.
    const auto timpViitor = std::filesystem::last_write_time(lansator::CaleDinUtf8(Lansare("viitor.bin")));
    ASSERT_EQ(Genereaza("", dosar.Fisier("intai.json")).cod, Succes);
    const std::string anterior = dosar.Fisier("anterior.json");
    ScrieFisier(anterior, Falsifica(CitesteFisier(dosar.Fisier("intai.json"))));
    // The side file must carry the same planted digest as the manifest, or the entries would be
    // refused for disagreeing and the times would never matter.
    ScrieFisier(anterior + ".fapte", Falsifica(CitesteFisier(dosar.Fisier("intai.json.fapte"))));

    const struct {
        const char* nume;
        bool refolosire;
        std::filesystem::file_time_type scrisLa;  // the previous manifest's own time
        // A file is reused if the manifest is strictly later than both its times. At exactly
        // timpViitor, viitor.bin is read again while trecut.bin, changed an hour earlier, is kept.
        // At one second past the base, the manifest is later than trecut.bin's modification time
        // but earlier than its change time, so both files are read.
        bool viitorRefolosit, trecutRefolosit;
    } cazuri[] = {
        {"scris dupa toate", true, timpViitor + pas, true, true},
        {"fara refolosire", false, timpViitor + pas, false, false},
        {"scris odata cu o modificare", true, timpViitor, false, true},
        {"scris inaintea unei modificari", true, timpViitor - pas, false, true},
        {"scris inaintea unei schimbari", true, baza + std::chrono::seconds(1), false, false},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        std::filesystem::last_write_time(lansator::CaleDinUtf8(anterior), caz.scrisLa);
        refolosire = caz.refolosire;
        const RezultatGenerare rezultat = Genereaza(anterior);
        ASSERT_EQ(rezultat.cod, Succes);
        EXPECT_EQ(rezultat.refolosite, std::size_t{caz.viitorRefolosit} + std::size_t{caz.trecutRefolosit});
        const lansator::Manifest manifest = Citeste(dosar.Fisier("manifest.json"));
        for (const auto& [cale, refolosit] : {std::pair{"viitor.bin", caz.viitorRefolosit},
                                              std::pair{"trecut.bin", caz.trecutRefolosit}}) {
            std::string real;
            ASSERT_TRUE(lansator::Sha256Fisier(lansator::teste::DiscSimplu(), Lansare(cale), real));
            // The planted digest proves that the entry was copied without hashing the file; the
            // real one proves that the content was read.
            EXPECT_EQ(Digest(cale, manifest), refolosit ? kDigestFals : real) << cale;
        }
    }
}

// A previous manifest without a number gives 1, just like having none; with 41 the result is 42.
// The case with a number must stay last, because the step after the loop continues from its
// output.
TEST_F(Generare, NumarulCresteCuUnuFataDeManifestulAnterior) {
    Scrie("a.txt", "abc");
    const struct {
        const char* anterior;  // nullptr: no previous manifest
        std::int64_t numar;
    } cazuri[] = {
        {nullptr, 1},
        {R"({"fisiere": []})", 1},  // from before serials
        {R"({"numar": 41, "fisiere": []})", 42},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.anterior == nullptr ? "fara" : caz.anterior);
        std::string anterior;
        if (caz.anterior != nullptr) {
            anterior = dosar.Fisier("vechi.json");
            ScrieFisier(anterior, caz.anterior);
        }
        const RezultatGenerare rezultat = Genereaza(anterior);
        ASSERT_EQ(rezultat.cod, Succes);
        EXPECT_EQ(rezultat.numar, caz.numar);
        EXPECT_EQ(Citeste(dosar.Fisier("manifest.json")).numar, caz.numar);
    }
    // The next release follows the one just written.
    std::filesystem::rename(lansator::CaleDinUtf8(dosar.Fisier("manifest.json")),
                            lansator::CaleDinUtf8(dosar.Fisier("vechi.json")));
    // The last case wrote 42 into the manifest that was just renamed.
    EXPECT_EQ(Genereaza(dosar.Fisier("vechi.json")).numar, 43);
}

// Reuse needs a readable side file whose digest for the path equals the one in the manifest. The
// fourth case plants the false digest in the manifest alone, so the two disagree and a.txt is
// hashed again.
TEST_F(Generare, SeRefolosesteDoarCuFapteleInregistrateAleAceleiasiAmprente) {
    Scrie("a.txt", "abc");
    ASSERT_EQ(Genereaza("", dosar.Fisier("intai.json")).cod, Succes);
    const std::string manifest = CitesteFisier(dosar.Fisier("intai.json"));
    const std::string fapte = CitesteFisier(dosar.Fisier("intai.json.fapte"));
    const struct {
        const char* nume;
        std::string manifest;
        std::optional<std::string> fapte;  // the side file; none when empty
        bool refolosit;
    } cazuri[] = {
        {"totul se potriveste", Falsifica(manifest), Falsifica(fapte), true},
        {"fara fisierul de fapte", Falsifica(manifest), std::nullopt, false},
        {"fapte ilizibile", Falsifica(manifest), "{\"fisiere\": [", false},
        {"alta amprenta in fapte", Falsifica(manifest), fapte, false},
        // Times once stored in the manifest itself, whole seconds on another scale.
        {"manifest cu timpi vechi",
         R"({"fisiere": [{"cale": "a.txt", "octeti": 3, "sha256": ")" + kDigestFals +
             R"(", "timp_modificare": -4640454514000000000}]})",
         std::nullopt, false},
    };
    const std::string anterior = dosar.Fisier("anterior.json");
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        ScrieFisier(anterior, caz.manifest);
        // Clears the side file of the previous case, which would otherwise serve the cases that
        // are meant to have none. Removing a file that does not exist is not an error, so the
        // first pass works too.
        std::filesystem::remove(lansator::CaleDinUtf8(anterior + ".fapte"));
        if (caz.fapte) ScrieFisier(anterior + ".fapte", *caz.fapte);
        // Written long after the file last changed.
        std::filesystem::last_write_time(lansator::CaleDinUtf8(anterior),
                                         std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
        refolosire = true;
        const RezultatGenerare rezultat = Genereaza(anterior);
        ASSERT_EQ(rezultat.cod, Succes);
        EXPECT_EQ(rezultat.refolosite, caz.refolosit ? 1u : 0u);
        EXPECT_EQ(Digest("a.txt", Citeste(dosar.Fisier("manifest.json"))), caz.refolosit ? kDigestFals : kDigestAbc);
    }
}

// Each bad input must give its own exit code, exactly one message and no manifest. No run in this
// test succeeds, so a manifest found on disk could only come from a refused one.
TEST_F(Generare, IntrariGresiteSuntRefuzateCuMesajul) {
    struct Caz {
        const char* reguli;
        const char* anterior;  // nullptr: none; "": a file that does not exist
        CodIesire cod;
        std::string mesaj;
    };
    const Caz cazuri[] = {
        {"a.txt politica=instalare\nb.txt\n", nullptr, ReguliGresite, "reguli: linia 2: tiparul \"b.txt\" nu are nicio setare"},
        {"", "", AnteriorInvalid, "manifest anterior: nu pot citi "},
        {"", "{\"fisiere\": [}", AnteriorInvalid, "manifest ilizibil: "},
        {"", "{\"versiune\": \"1\"}", AnteriorInvalid, "manifestul nu contine \"fisiere\""},
    };
    Scrie("a.txt", "abc");
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(caz.mesaj);
        // Becomes empty again after the first case, so the later ones fail on the previous
        // manifest and not on the rules.
        reguli = caz.reguli;
        std::string anterior;
        if (caz.anterior != nullptr) {
            anterior = dosar.Fisier("vechi.json");
            // For the case with an empty text the path is still passed on, but nothing may exist
            // there, not even a file from another case.
            std::filesystem::remove(lansator::CaleDinUtf8(anterior));
            if (*caz.anterior != '\0') ScrieFisier(anterior, caz.anterior);
        }
        const RezultatGenerare rezultat = Genereaza(anterior);
        EXPECT_EQ(rezultat.cod, caz.cod);
        ASSERT_EQ(rezultat.erori.size(), 1u);
        EXPECT_NE(rezultat.erori[0].find(caz.mesaj), std::string::npos) << rezultat.erori[0];
        EXPECT_FALSE(lansator::teste::ExistaFisier(dosar.Fisier("manifest.json")));
    }

    // Calls the free function directly because the fixture's version always points at joc, and
    // here the release folder itself must be missing.
    OptiuniGenerare optiuni;
    optiuni.dosar = dosar.Fisier("lipsa");
    optiuni.versiune = "1";
    const RezultatGenerare rezultat = publicare::Genereaza(optiuni);
    EXPECT_EQ(rezultat.cod, DosarIlizibil);
    ASSERT_EQ(rezultat.erori.size(), 1u);
    EXPECT_EQ(rezultat.erori[0].rfind("nu pot citi dosarul " + optiuni.dosar, 0), 0u) << rezultat.erori[0];
}

}  // namespace
}  // namespace publicare
