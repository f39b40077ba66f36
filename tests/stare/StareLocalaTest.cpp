/*
 * Exercises saving and loading of the download state: a JSON state file, an append-only journal
 * beside it, and the version text. Most tests build a StareLocala with Stare(), write it into a
 * temporary folder of their own, load it back and compare through ExpectStariEgale. A load merges
 * two sources, the state file first and then the journal's lines over it, while a whole save folds
 * both into the state file and removes the journal. Saves go through a ".tmp" file and a rename,
 * so the failure tests replace Disc methods or occupy those paths, then check that the old content
 * survived.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#endif

#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "disc/CaiLocale.h"
#include "disc/Disc.h"
#include "stare/StareLocala.h"

namespace lansator {
namespace {

// 64 hex digits, the length of a SHA-256 in text form. It is a std::string so that the tests can
// join it into the JSON they expect or feed in.
const std::string kDigest = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

// The map in a comparable, ordered form.
std::map<std::string, std::tuple<std::string, std::int64_t, std::int64_t>> Inregistrari(
    const StareLocala& stare) {
    std::map<std::string, std::tuple<std::string, std::int64_t, std::int64_t>> rezultat;
    for (const auto& [cale, intrare] : stare.fisiere) {
        // Only these three fields take part in comparisons. A field added to IntrareStare goes
        // unchecked by every test here until it is added to this tuple.
        rezultat[cale] = {intrare.sha256, intrare.octeti, intrare.mtime};
    }
    return rezultat;
}

// Compares the version, the complete mark and the records, but not numarComplet or numerePeGazda.
// A test that depends on those two has to check them itself, as the failed-rename test does.
void ExpectStariEgale(const StareLocala& real, const StareLocala& asteptat) {
    EXPECT_EQ(real.versiune, asteptat.versiune);
    EXPECT_EQ(real.complet, asteptat.complet);
    EXPECT_EQ(Inregistrari(real), Inregistrari(asteptat));
}

// The list's element type has a const key, like the value type of a standard map, so nested braces
// in the tables below can be assigned to fisiere directly.
StareLocala Stare(std::string versiune, bool complet,
                  std::initializer_list<std::pair<const std::string, IntrareStare>> fisiere = {}) {
    StareLocala stare;
    stare.versiune = std::move(versiune);
    stare.complet = complet;
    stare.fisiere = fisiere;
    return stare;
}

// The name is spelled out here, so renaming the state file on disk makes these tests fail instead
// of following along unnoticed.
std::string CaleStare(const teste::DosarTemporar& dosar) {
    return dosar.Fisier("stare_descarcare.json");
}

// Pins the format byte for byte: keys in alphabetical order, one space of indent per level, an
// empty list on one line, UTF-8 left unescaped and no newline at the end. A harmless-looking
// change of JSON settings shows up here.
TEST(SalveazaStare, OctetiiExactiAiFisierului) {
    // The literal is split after \x99 because a hex escape takes in every hex digit that follows,
    // and "a" is one: unsplit, it would read as the single escape \x99a, which does not fit a
    // char.
    const std::string caleUtf8 = "lib/\xC8\x99" "a\xE2\x82\xAC.dll";  // "lib/șa€.dll"
    const struct {
        StareLocala stare;
        std::string text;
    } cazuri[] = {
        {Stare("", false), "{\n \"complet\": false,\n \"fisiere\": [],\n \"versiune\": \"\"\n}"},
        {Stare("1.0.7", true, {{caleUtf8, {kDigest, 12, -4656664000000000000LL}}}),
         "{\n \"complet\": true,\n \"fisiere\": [\n  {\n   \"cale\": \"" + caleUtf8 +
             "\",\n   \"mtime\": -4656664000000000000,\n   \"octeti\": 12,\n   \"sha256\": \"" +
             kDigest + "\"\n  }\n ],\n \"versiune\": \"1.0.7\"\n}"},
    };
    for (const auto& caz : cazuri) {
        teste::DosarTemporar dosar;
        std::string eroare;
        ASSERT_TRUE(SalveazaStare(teste::DiscSimplu(), dosar.Cale(), caz.stare, eroare)) << eroare;
        EXPECT_EQ(teste::CitesteFisier(CaleStare(dosar)), caz.text);
        // The temporary file must have become the state file by the rename, not been left beside
        // it.
        EXPECT_FALSE(teste::ExistaFisier(CaleStare(dosar) + ".tmp"));
    }
}

// Saves small, then large, then small again. The last step would expose a save that overwrites in
// place, because the tail of the long file would remain after the short text.
TEST(SalveazaStare, AlDoileaSalvareInlocuiesteFisierul) {
    // Enough records that the file spans several 64 KiB reads.
    StareLocala mare = Stare("2", false);
    for (int i = 0; i < 1500; ++i) {
        // The literal ends right after \x9B, so the digits of i are joined at run time and cannot
        // be absorbed into the escape. Using i for the size and -1000 * i for the time gives
        // records different values; record 3, for instance, holds 3 and -3000.
        mare.fisiere["pack/\xC8\x9B" + std::to_string(i) + ".bin"] = {kDigest, i, -1000LL * i};
    }
    const StareLocala mica = Stare("3", true, {{"a", {kDigest, 1, 2}}});

    teste::DosarTemporar dosar;
    std::string eroare;
    ASSERT_TRUE(SalveazaStare(teste::DiscSimplu(), dosar.Cale(), mica, eroare)) << eroare;
    ASSERT_TRUE(SalveazaStare(teste::DiscSimplu(), dosar.Cale(), mare, eroare)) << eroare;
    // Guards the test's own premise: with a file of 131072 bytes or less, the load below would no
    // longer cover the several-reads case.
    ASSERT_GT(teste::CitesteFisier(CaleStare(dosar)).size(), 2u * 65536u);
    StareLocala citita;
    IncarcaStare(teste::DiscSimplu(), dosar.Cale(), citita);
    ExpectStariEgale(citita, mare);

    ASSERT_TRUE(SalveazaStare(teste::DiscSimplu(), dosar.Cale(), mica, eroare)) << eroare;
    // citita still holds the 1500 records of the previous load, so this also shows that a load
    // replaces what the object held and does not merge into it.
    IncarcaStare(teste::DiscSimplu(), dosar.Cale(), citita);
    ExpectStariEgale(citita, mica);
}

// Two kinds of damage are told apart. Text that does not parse, a root that is not an object, or a
// wrong type in versiune, complet or a named record's octeti discards the whole state, even the
// good records before it. A fisiere that is not a list, or an element that is no object or has no
// cale, is just passed over. Missing numbers become -1 and a missing digest stays empty. In the
// last row, the text in octeti does no harm because its record has an empty cale.
TEST(IncarcaStare, FisierLipsaSauDeteriorat) {
    const std::string r1 = "{\"cale\": \"a\", \"sha256\": \"x\", \"octeti\": 5, \"mtime\": 6}";
    const struct {
        const char* descriere;
        std::optional<std::string> text;  // nullopt: no state file
        StareLocala asteptat;
    } cazuri[] = {
        {"lipsa", std::nullopt, Stare("", false)},
        {"text gol", "", Stare("", false)},
        {"null", "null", Stare("", false)},
        {"tablou", "[" + r1 + "]", Stare("", false)},
        {"comentariu", "{\"versiune\": \"7\"} // x", Stare("", false)},
        {"complet ca text", "{\"versiune\": \"7\", \"complet\": \"true\"}", Stare("", false)},
        {"complet ca numar", "{\"versiune\": \"7\", \"complet\": 1}", Stare("", false)},
        {"versiune ca numar", "{\"versiune\": 7}", Stare("", false)},
        {"octeti text in a doua inregistrare",
         "{\"versiune\": \"7\", \"complet\": true, \"fisiere\": [" + r1 +
             ", {\"cale\": \"b\", \"octeti\": \"5\"}]}",
         Stare("", false)},
        {"octeti boolean", "{\"fisiere\": [{\"cale\": \"b\", \"octeti\": true}]}", Stare("", false)},
        {"fara fisiere", "{\"versiune\": \"7\", \"complet\": true}", Stare("7", true)},
        {"fisiere nu e tablou", "{\"versiune\": \"7\", \"fisiere\": {\"a\": 1}}", Stare("7", false)},
        {"cale dubla: ultima castiga",
         "{\"fisiere\": [" + r1 + ", {\"cale\": \"a\", \"sha256\": \"y\", \"octeti\": 9, \"mtime\": 8}]}",
         Stare("", false, {{"a", {"y", 9, 8}}})},
        {"fara octeti sau mtime; fara cale; nu e obiect",
         "{\"fisiere\": [{\"cale\": \"a\", \"sha256\": \"x\"}, {\"cale\": \"b\", \"octeti\": 3}, "
         "{\"sha256\": \"z\", \"octeti\": 4}, {\"cale\": \"\", \"octeti\": \"ignorat\"}, 5, \"c\", null]}",
         Stare("", false, {{"a", {"x", -1, -1}}, {"b", {"", 3, -1}}})},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.descriere);
        teste::DosarTemporar dosar;
        if (caz.text) teste::ScrieFisier(CaleStare(dosar), *caz.text);
        // Starts from a filled state, so a load that fails without clearing its output is caught
        // by the comparison below.
        StareLocala stare = Stare("vechi", true, {{"vechi", {kDigest, 1, 1}}});
        // Every case read whole leaves a version or a record here; the others, nothing.
        const bool intreg = !caz.asteptat.versiune.empty() || !caz.asteptat.fisiere.empty();
        // The expected result is derived from the row. A new row that reads whole yet expects
        // neither a version nor a record would need its own expectation, since intreg would come
        // out false for it.
        EXPECT_EQ(IncarcaStare(teste::DiscSimplu(), dosar.Cale(), stare), intreg);
        ExpectStariEgale(stare, caz.asteptat);
    }
}

TEST(SalveazaStare, FisierulTemporarNuPoateFiDeschis) {
    teste::DosarTemporar dosar;
    // A folder under the temporary name makes opening it for writing fail, whatever rights the
    // test runs with.
    std::filesystem::create_directory(CaleDinUtf8(CaleStare(dosar) + ".tmp"));
    std::string eroare;
    EXPECT_FALSE(SalveazaStare(teste::DiscSimplu(), dosar.Cale(), Stare("1", true), eroare));
    EXPECT_EQ(eroare, "nu pot deschide " + CaleStare(dosar) + ".tmp");
}

#ifndef _WIN32
// Opens the state's temporary file on a full device: the data only fails when flushed. (A link
// to the device in its place would be removed: the launcher writes no file through a link.)
class DiscPlin : public Disc {
public:
    explicit DiscPlin(std::string temporar) : temporar_(std::move(temporar)) {}
    // Only an exact match with the temporary path is diverted; other files open normally. The
    // string given to the constructor must therefore equal the path SalveazaStare builds, or the
    // save would go to the real disk and succeed.
    Fisier Deschide(const std::string& cale, const char* mod) override {
        return cale == temporar_ ? Fisier(std::fopen("/dev/full", mod)) : Disc::Deschide(cale, mod);
    }

private:
    std::string temporar_;
};

TEST(SalveazaStare, ScriereaEsuataNuInlocuiesteFisierul) {
    teste::DosarTemporar dosar;
    teste::ScrieFisier(CaleStare(dosar), "{}");
    DiscPlin plin(CaleStare(dosar) + ".tmp");
    std::string eroare;
    EXPECT_FALSE(SalveazaStare(plin, dosar.Cale(), Stare("1", true), eroare));
    EXPECT_EQ(eroare, "nu pot scrie in " + CaleStare(dosar) + ".tmp");
    // An ASSERT, so that the read below is not reached through a link: /dev/full reads as zero
    // bytes without end.
    ASSERT_FALSE(std::filesystem::is_symlink(CaleStare(dosar)));
    EXPECT_EQ(teste::CitesteFisier(CaleStare(dosar)), "{}");
}
#endif

// Checks a save that wrote its temporary file but could not rename it. The text after the prefix
// comes from the system and varies with platform and language, so only its presence is checked.
void ExpectRedenumireEsuata(const teste::DosarTemporar& dosar) {
    std::string eroare;
    EXPECT_FALSE(SalveazaStare(teste::DiscSimplu(), dosar.Cale(), Stare("1", true), eroare));
    const std::string prefix = "nu pot redenumi " + CaleStare(dosar) + ".tmp -> " + CaleStare(dosar) + ": ";
    EXPECT_EQ(eroare.substr(0, prefix.size()), prefix);
    EXPECT_GT(eroare.size(), prefix.size()) << "the system's text is missing";
}

TEST(SalveazaStare, DosarInLoculFisieruluiDeStare) {
    // An empty folder under the final name is removed and the second rename succeeds; a
    // non-empty one can be neither replaced nor removed.
    for (const bool gol : {true, false}) {
        SCOPED_TRACE(gol);
        teste::DosarTemporar dosar;
        std::filesystem::create_directory(CaleDinUtf8(CaleStare(dosar)));
        if (!gol) teste::ScrieFisier(CaleStare(dosar) + "/ocupat", "x");
        if (!gol) {
            ExpectRedenumireEsuata(dosar);
            // The attempt to clear the name must not have deleted what the folder holds.
            EXPECT_TRUE(teste::ExistaFisier(CaleStare(dosar) + "/ocupat"));
            continue;
        }
        std::string eroare;
        ASSERT_TRUE(SalveazaStare(teste::DiscSimplu(), dosar.Cale(), Stare("1", true), eroare)) << eroare;
        StareLocala citita;
        IncarcaStare(teste::DiscSimplu(), dosar.Cale(), citita);
        ExpectStariEgale(citita, Stare("1", true));
    }
}

#ifdef _WIN32
TEST(SalveazaStare, FisierDeStareDeschisFaraPartajareLaStergere) {
    teste::DosarTemporar dosar;
    teste::ScrieFisier(CaleStare(dosar), "{}");
    // FILE_SHARE_DELETE is left out on purpose: while such a handle is open, Windows refuses to
    // replace or delete the file, which makes the rename fail.
    const HANDLE tinut = CreateFileW(CaleDinUtf8(CaleStare(dosar)).c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(tinut, INVALID_HANDLE_VALUE);
    ExpectRedenumireEsuata(dosar);
    // Reached even when the helper's checks fail, because they are EXPECTs. The handle has to be
    // closed before the temporary folder is removed, or the file in it could not be deleted.
    CloseHandle(tinut);
    EXPECT_EQ(teste::CitesteFisier(CaleStare(dosar)), "{}");
}
#endif

// The journal's lines apply over the state file in order; a line cut short by a crash, or
// garbage, is skipped without losing the lines around it or the state file.
TEST(IncarcaStare, JurnalulSeAplicaPesteFisierulDeStare) {
    // Each source gives "a" its own size and time: 5 and 6 in the state file, 1 and 7 in linieA, 3
    // and 9 in linieA2. The loaded values therefore tell which one won.
    const std::string linieA = "{\"cale\":\"a\",\"mtime\":7,\"octeti\":1,\"sha256\":\"" + kDigest + "\"}\n";
    const std::string linieB = "{\"cale\":\"b\",\"mtime\":8,\"octeti\":2,\"sha256\":\"" + kDigest + "\"}\n";
    const std::string linieA2 = "{\"cale\":\"a\",\"mtime\":9,\"octeti\":3,\"sha256\":\"" + kDigest + "\"}\n";
    const StareLocala deBaza = Stare("1", false, {{"a", {kDigest, 5, 6}}, {"c", {kDigest, 1, 1}}});
    // In the cut row, the first 30 characters of linieA2 end just after the key "octeti", before
    // its colon, so the line does not parse and "a" keeps 5 and 6 from the state file. In the row
    // with damage in the middle, the octeti of the wrong type costs only its own line, whereas in
    // the state file it would discard everything.
    const struct {
        const char* descriere;
        bool cuStare;
        // One row holds NUL bytes. It builds them with an explicit length of 4, because a string
        // made from the bare literal would end at the first NUL.
        std::string jurnal;
        StareLocala asteptat;
    } cazuri[] = {
        {"fara jurnal", true, "", deBaza},
        {"jurnal peste stare", true, linieB + linieA2,
         Stare("1", false, {{"a", {kDigest, 3, 9}}, {"b", {kDigest, 2, 8}}, {"c", {kDigest, 1, 1}}})},
        {"ultima linie taiata", true, linieB + linieA2.substr(0, 30),
         Stare("1", false, {{"a", {kDigest, 5, 6}}, {"b", {kDigest, 2, 8}}, {"c", {kDigest, 1, 1}}})},
        {"linie stricata la mijloc", true, linieA + std::string("\0\0\0\n", 4) + "{\"cale\":\"x\",\"octeti\":true}\n" + linieB,
         Stare("1", false, {{"a", {kDigest, 1, 7}}, {"b", {kDigest, 2, 8}}, {"c", {kDigest, 1, 1}}})},
        {"jurnal fara stare", false, linieA + linieB, Stare("", false, {{"a", {kDigest, 1, 7}}, {"b", {kDigest, 2, 8}}})},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.descriere);
        teste::DosarTemporar dosar;
        std::string eroare;
        // Without a state file the journal's records still load, but the version stays empty and
        // the complete mark false, since journal lines carry neither.
        if (caz.cuStare) {
            ASSERT_TRUE(SalveazaStare(teste::DiscSimplu(), dosar.Cale(), deBaza, eroare)) << eroare;
        }
        // An empty text means no journal file at all, not an empty one.
        if (!caz.jurnal.empty()) teste::ScrieFisier(dosar.Fisier(kNumeJurnalStare), caz.jurnal);
        StareLocala citita;
        IncarcaStare(teste::DiscSimplu(), dosar.Cale(), citita);
        ExpectStariEgale(citita, caz.asteptat);
    }
}

// Appends add to what is there; a whole save takes the journal's records in and removes it.
TEST(AdaugaInJurnal, SeAdunaPanaLaSalvareaIntreaga) {
    teste::DosarTemporar dosar;
    std::string eroare;
    StareLocala stare = Stare("1", false, {{"a", {kDigest, 5, 6}}});
    ASSERT_TRUE(SalveazaStare(teste::DiscSimplu(), dosar.Cale(), stare, eroare)) << eroare;
    const std::string caleUtf8 = "lib/\xC8\x99" "a.dll";
    DetaliuEroare inJurnal1;
    ASSERT_TRUE(AdaugaInJurnal(teste::DiscSimplu(), dosar.Cale(), {{"b", {kDigest, 2, 8}}, {caleUtf8, {kDigest, 3, 9}}},
                               inJurnal1))
        << inJurnal1;
    DetaliuEroare inJurnal2;
    // A second append for a name the state file already has: the later record must win on load, so
    // "a" goes from 5 and 6 to 4 and 10.
    ASSERT_TRUE(AdaugaInJurnal(teste::DiscSimplu(), dosar.Cale(), {{"a", {kDigest, 4, 10}}}, inJurnal2)) << inJurnal2;
    stare.fisiere["b"] = {kDigest, 2, 8};
    stare.fisiere[caleUtf8] = {kDigest, 3, 9};
    stare.fisiere["a"] = {kDigest, 4, 10};
    StareLocala citita;
    IncarcaStare(teste::DiscSimplu(), dosar.Cale(), citita);
    ExpectStariEgale(citita, stare);
    // The state file itself is untouched by the appends: an older reader still finds it whole.
    EXPECT_EQ(Inregistrari(Stare("1", false, {{"a", {kDigest, 5, 6}}})),
              Inregistrari([&] {
                  // The state file is copied alone into a folder without a journal, so this load
                  // sees only what the file itself holds.
                  StareLocala doarFisier;
                  teste::DosarTemporar copie;
                  teste::ScrieFisier(copie.Fisier("stare_descarcare.json"), teste::CitesteFisier(CaleStare(dosar)));
                  IncarcaStare(teste::DiscSimplu(), copie.Cale(), doarFisier);
                  return doarFisier;
              }()));

    // Saves the merged state just loaded. With the journal gone, the reload that follows can find
    // b and the new values of "a" only in the state file.
    ASSERT_TRUE(SalveazaStare(teste::DiscSimplu(), dosar.Cale(), citita, eroare)) << eroare;
    EXPECT_FALSE(teste::ExistaFisier(dosar.Fisier(kNumeJurnalStare)));
    IncarcaStare(teste::DiscSimplu(), dosar.Cale(), citita);
    ExpectStariEgale(citita, stare);
}

TEST(ScrieVersiune, ScrieDoarCandVersiuneaExista) {
    const struct {
        const char* versiune;
        std::string asteptat;
    } cazuri[] = {
        {"1.0.7", "version 1.0.7"},
        {"", "continut vechi\n"},
    };
    for (const auto& caz : cazuri) {
        teste::DosarTemporar dosar;
        const std::string cale = dosar.Fisier("version.txt");
        // The old text is there beforehand, so that an empty version can be seen to leave the file
        // alone rather than empty it.
        teste::ScrieFisier(cale, "continut vechi\n");
        ScrieVersiune(teste::DiscSimplu(), dosar.Cale(), caz.versiune);
        EXPECT_EQ(teste::CitesteFisier(cale), caz.asteptat) << caz.versiune;
    }
}

// Refuses the first `esecuri` durable renames with `eroare`; counts them all.
class DiscCuMutareRefuzata : public Disc {
public:
    DiscCuMutareRefuzata(std::error_code eroare, int esecuri) : eroare_(eroare), esecuri_(esecuri) {}

    bool MutaDurabil(const std::string& din, const std::string& in, std::error_code& eroare) override {
        // The attempt is counted before the decision. With esecuri = 2, the calls that see 0 and 1
        // are refused, the third sees 2 and goes through, and Incercari() then gives 3.
        if (incercari_++ < esecuri_) {
            eroare = eroare_;
            return false;
        }
        return Disc::MutaDurabil(din, in, eroare);
    }

    int Incercari() const { return incercari_; }

private:
    const std::error_code eroare_;
    const int esecuri_;
    int incercari_ = 0;
};

// A save whose durable rename fails leaves the state file and the journal as they were, with
// every record, the serials and the complete mark; a file held by another program a moment
// (busy) is tried again a few times. The same writer keeps version.txt and the kept manifest.
TEST(SalveazaStare, RedenumireaEsuataPastreazaStareaSiJurnalul) {
    const int kIncercari = 5;  // the first and four more after short pauses
    const struct {
        const char* descriere;
        std::error_code eroare;
        // 1000 is far above the number of attempts a save makes, so those rows never get a rename
        // through. Only the busy error is retried; the other two give up after one attempt.
        int esecuri;
        int incercari;  // expected
        bool reusit;
    } cazuri[] = {
        {"eroare de disc", std::make_error_code(std::errc::io_error), 1000, 1, false},
        {"permisiune refuzata", std::make_error_code(std::errc::permission_denied), 1000, 1, false},
        {"ocupat mereu", std::make_error_code(std::errc::device_or_resource_busy), 1000, kIncercari, false},
        {"ocupat de doua ori", std::make_error_code(std::errc::device_or_resource_busy), 2, 3, true},
    };
    StareLocala veche = Stare("1.0.7", true, {{"a", {kDigest, 5, 6}}, {"b", {kDigest, 7, 8}}});
    // These numbers are outside ExpectStariEgale and are checked one by one at the end. The new
    // state carries 11 for the same host, so a value leaking from the failed save would show.
    veche.numarComplet = 10;
    veche.numerePeGazda["gazda.exemplu"] = {10, kDigest};
    StareLocala noua = Stare("1.0.8", false, {{"c", {kDigest, 1, 1}}});
    noua.numerePeGazda["gazda.exemplu"] = {11, kDigest};
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.descriere);
        teste::DosarTemporar dosar;
        std::string eroare;
        ASSERT_TRUE(SalveazaStare(teste::DiscSimplu(), dosar.Cale(), veche, eroare)) << eroare;
        // b withdrawn and d recorded since the state file was written.
        DetaliuEroare inJurnal3;
        // An empty digest with -1 for both numbers withdraws a record: on load, b disappears
        // although the state file still lists it.
        ASSERT_TRUE(
            AdaugaInJurnal(teste::DiscSimplu(), dosar.Cale(), {{"b", {"", -1, -1}}, {"d", {kDigest, 2, 3}}}, inJurnal3))
            << inJurnal3;
        ScrieVersiune(teste::DiscSimplu(), dosar.Cale(), "1.0.7");
        const std::string pastrat = dosar.Fisier("manifest_acceptat.json");  // the kept manifest's writer
        ASSERT_TRUE(ScrieFisierDurabil(teste::DiscSimplu(), pastrat, "manifest vechi", eroare)) << eroare;
        {
            DiscCuMutareRefuzata disc(caz.eroare, caz.esecuri);
            EXPECT_EQ(SalveazaStare(disc, dosar.Cale(), noua, eroare), caz.reusit) << eroare;
            // Has to come before the two writes below, which use the same disc and would add to
            // its count.
            EXPECT_EQ(disc.Incercari(), caz.incercari);
            if (!caz.reusit) {
                EXPECT_EQ(eroare.rfind("nu pot redenumi " + CaleStare(dosar) + ".tmp -> " + CaleStare(dosar) + ": ", 0),
                          0u)
                    << eroare;
                // The disc has used at most 5 of its 1000 refusals by now, so this write and the
                // next are refused as well and both old files must remain.
                ScrieVersiune(disc, dosar.Cale(), "1.0.8");
                EXPECT_FALSE(ScrieFisierDurabil(disc, pastrat, "manifest nou", eroare));
            }
        }
        StareLocala citita;
        IncarcaStare(teste::DiscSimplu(), dosar.Cale(), citita);
        if (caz.reusit) {
            // The new state replaces everything: neither the old file's "a" nor the journal's d
            // may show through.
            ExpectStariEgale(citita, noua);
            EXPECT_FALSE(teste::ExistaFisier(dosar.Fisier(kNumeJurnalStare)));
            continue;
        }
        // The old state file with its journal applied: b withdrawn, d added, and no trace of c
        // from the save that failed.
        ExpectStariEgale(citita, Stare("1.0.7", true, {{"a", {kDigest, 5, 6}}, {"d", {kDigest, 2, 3}}}));
        EXPECT_EQ(citita.numarComplet, 10);
        ASSERT_EQ(citita.numerePeGazda.count("gazda.exemplu"), 1u);
        EXPECT_EQ(citita.numerePeGazda["gazda.exemplu"].numar, 10);
        EXPECT_EQ(teste::CitesteFisier(dosar.Fisier("version.txt")), "version 1.0.7");
        EXPECT_EQ(teste::CitesteFisier(pastrat), "manifest vechi");
    }
}

// An append after a line cut short (a crash in a write) starts on a line of its own: the
// fragment is dropped, the records after it, a withdrawal among them, hold.
TEST(AdaugaInJurnal, DupaOLinieTaiataInceputPeLinieNoua) {
    const std::string linieB = "{\"cale\":\"b\",\"mtime\":8,\"octeti\":2,\"sha256\":\"" + kDigest + "\"}\n";
    // The first 25 characters end inside the key "octeti" and have no newline. A record written
    // straight after them would join the fragment on one line and be lost with it.
    const std::string taiata = linieB.substr(0, 25);
    const struct {
        const char* descriere;
        std::string jurnal;
        StareLocala asteptat;
    } cazuri[] = {
        {"linie taiata", linieB + taiata, Stare("1", false, {{"b", {kDigest, 2, 8}}, {"c", {kDigest, 3, 9}}})},
        {"doar un fragment", taiata, Stare("1", false, {{"c", {kDigest, 3, 9}}})},
        {"linie intreaga", linieB, Stare("1", false, {{"b", {kDigest, 2, 8}}, {"c", {kDigest, 3, 9}}})},
        {"fara jurnal", "", Stare("1", false, {{"c", {kDigest, 3, 9}}})},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.descriere);
        teste::DosarTemporar dosar;
        std::string eroare;
        ASSERT_TRUE(
            SalveazaStare(teste::DiscSimplu(), dosar.Cale(), Stare("1", false, {{"a", {kDigest, 5, 6}}}), eroare))
            << eroare;
        if (!caz.jurnal.empty()) teste::ScrieFisier(dosar.Fisier(kNumeJurnalStare), caz.jurnal);
        DetaliuEroare inJurnal4;
        // The withdrawal comes first in the batch, so it is the record that would be glued to the
        // fragment. If it were lost, "a" would come back from the state file, which is why no row
        // expects it.
        ASSERT_TRUE(
            AdaugaInJurnal(teste::DiscSimplu(), dosar.Cale(), {{"a", {"", -1, -1}}, {"c", {kDigest, 3, 9}}}, inJurnal4))
            << inJurnal4;
        StareLocala citita;
        IncarcaStare(teste::DiscSimplu(), dosar.Cale(), citita);
        ExpectStariEgale(citita, caz.asteptat);
        // A later append still reads: the journal ends on a whole line.
        DetaliuEroare inJurnal5;
        ASSERT_TRUE(AdaugaInJurnal(teste::DiscSimplu(), dosar.Cale(), {{"e", {kDigest, 4, 4}}}, inJurnal5)) << inJurnal5;
        IncarcaStare(teste::DiscSimplu(), dosar.Cale(), citita);
        // Checked after a second append and a full reload: e arrived, and the withdrawal of "a"
        // still holds.
        EXPECT_EQ(citita.fisiere.count("e"), 1u);
        EXPECT_EQ(citita.fisiere.count("a"), 0u);
    }
}

}  // namespace
}  // namespace lansator
