/*
 * Exercises the step that decides which manifest entries must be downloaded, by building real
 * folders on disk and comparing the resulting plan, state records, counters and progress reports
 * with expected values. A fixture keeps a manifest, a local state and the file contents side by
 * side; tests add entries, write some of the files, then ask for a plan. The state is changed by
 * each full check, so consecutive calls on one fixture build on each other, and several tests
 * depend on that order. Later tests capture a whole run as comparable values, so that runs on
 * several threads can be held against the run on one thread.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "disc/CaiLocale.h"
#include "disc/Disc.h"
#include "sha256/Sha256.h"
#include "verificare/Plan.h"

namespace lansator {
namespace {

namespace fs = std::filesystem;

// Folds ASCII letters only and independently of the locale. That is enough for hex digests, where
// a to f change and the digits stay as they are.
std::string LaLitereMari(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Digest and size are both derived from the content, so a file written with the same content
// matches the entry. Tests that need a mismatch write other content or alter a field afterwards.
IntrareManifest Intrare(const std::string& cale, const std::string& continut,
                        const std::string& politica = "sincron", const std::string& profil = "comun") {
    IntrareManifest intrare;
    intrare.cale = cale;
    intrare.sha256 = Sha256Text(continut);
    intrare.url = "http://127.0.0.1/date/" + cale;
    intrare.profil = profil;
    intrare.politica = politica;
    intrare.octeti = static_cast<std::int64_t>(continut.size());
    intrare.prioritate = 1;
    return intrare;
}

// Keeps order and duplicates, so comparing the result checks the order of a plan as well as its
// members.
std::vector<std::string> Cai(const std::vector<IntrareManifest>& intrari) {
    std::vector<std::string> cai;
    for (const IntrareManifest& intrare : intrari) cai.push_back(intrare.cale);
    return cai;
}

// A game folder, a manifest of release 1.0.7 and a state that says that release is complete.
class Instalare {
public:
    // The versions agree and the state is complete, so by default a fixture meets the conditions
    // for the quick check. Tests that want the full check pass permiteRapid as false, ask for
    // repair, or break a condition.
    Instalare() {
        manifest.versiune = "1.0.7";
        stare.versiune = "1.0.7";
        stare.complet = true;
    }

    // Entry i of n same-sized files; its content is known to Scrie.
    static std::string Continut(std::size_t i, std::size_t marime = 6) {
        // The index prefix makes equal-sized files differ in content: Continut(9) is "f9:..." and
        // Continut(12) is "f12:..", both 6 bytes. The resize also cuts, so marime must leave room
        // for the prefix or the contents may stop being distinct.
        std::string text = "f" + std::to_string(i) + ":";
        text.resize(marime, '.');
        return text;
    }

    // Grows two parallel vectors, so that index i names the same file in both. Nothing is written
    // to disk here; until Scrie(i) is called the entry counts as missing.
    void Adauga(const IntrareManifest& intrare, const std::string& continut) {
        manifest.fisiere.push_back(intrare);
        continuturi.push_back(continut);
    }

    // The index is not checked, so it must belong to an entry already added.
    std::string Cale(std::size_t i) const { return dosar.Fisier(manifest.fisiere[i].cale); }
    void Scrie(std::size_t i) const { teste::ScrieFisier(Cale(i), continuturi[i]); }

    // Reports are cleared first, so they describe the last run alone. The state is not reset:
    // records left by one call are seen by the next.
    Plan Construieste(bool permiteRapid, bool reparare) {
        rapoarte.clear();
        // The manifest's entries go in as they are, without the profile selection, so a test sees
        // every entry it added being considered.
        return ConstruiestePlan(teste::DiscSimplu(), dosar.Cale(), manifest.fisiere, manifest, stare, permiteRapid,
                                reparare, [this](const Progres& progres) { rapoarte.push_back(progres); });
    }

    teste::DosarTemporar dosar;
    Manifest manifest;
    StareLocala stare;
    std::vector<std::string> continuturi;
    std::vector<Progres> rapoarte;
};

// Profiles match exactly, so "PC" is refused where "pc" is taken. The launcher is left out in any
// letter case, but only at the root and under its exact name: "bin/lansator.exe" and
// "lansator.exe.new" stay.
TEST(SelecteazaFisiere, ProfilulPcFaraLansator) {
    const struct {
        const char* cale;
        const char* profil;
        bool ales;
    } cazuri[] = {
        {"a.txt", "comun", true},          {"b.txt", "pc", true},
        {"c.txt", "mobil", false},         {"d.txt", "PC", false},
        {"e.txt", "", false},              {"LANSATOR.EXE", "pc", false},
        {"lansator.exe", "comun", false},  {"Lansator.Exe", "comun", false},
        {"bin/lansator.exe", "pc", true},  {"lansator.exe.new", "pc", true},
        {"f.txt", "comun", true},
    };
    Manifest manifest;
    std::vector<std::string> asteptat;
    for (const auto& caz : cazuri) {
        manifest.fisiere.push_back(Intrare(caz.cale, "x", "sincron", caz.profil));
        if (caz.ales) asteptat.push_back(caz.cale);
    }
    // Selection must also keep manifest order, since the expected list is built in that order.
    EXPECT_EQ(Cai(SelecteazaFisiere(manifest)), asteptat);
    // The plain profile filter takes "comun" plus the named profile and does not drop the
    // launcher. LANSATOR.EXE is absent here only because its profile is "pc".
    EXPECT_EQ(Cai(FiltreazaDupaProfil(manifest, "mobil")),
              (std::vector<std::string>{"a.txt", "c.txt", "lansator.exe", "Lansator.Exe", "f.txt"}));
}

// Creates only the entries the quick check samples (plus the largest): it passes exactly when
// Entries that bring the same bytes to one target (in any letter case, as Windows folds it) are
// planned once, the first in download order; entries naming the target with other contents all
// stay, as they are.
TEST(ConstruiestePlan, OTintaNumitaDeMaiMulteOriSeAduceOData) {
    // Same bytes and path as the plain entry, with the digest in upper case: digests have to be
    // compared without regard to letter case for the two to count as one.
    IntrareManifest mare = Intrare("lib/sub/b.pyd", "continut");
    mare.sha256 = LaLitereMari(mare.sha256);
    IntrareManifest altaMarime = Intrare("lib/sub/b.pyd", "continut");
    // The digest stays equal while the size goes from 8 to 9 bytes, which shows that size is part
    // of deciding whether two entries bring the same content.
    altaMarime.octeti += 1;
    IntrareManifest prioritara = Intrare("lib/sub/b.pyd", "continut");
    // Priority 0 comes before the default 1, so this entry must be kept although it is listed
    // second. The changed url shows which of the two survived.
    prioritara.prioritate = 0;
    prioritara.url += "?prioritar";
    const struct {
        const char* nume;
        std::vector<IntrareManifest> intrari;
        // With equal priority and size the path decides, byte by byte: "LIB/Sub/B.PYD" is kept
        // over "lib/sub/b.pyd" because 'L' (0x4C) sorts before 'l' (0x6C).
        std::vector<std::string> asteptat;  // urls, in plan order
        // Entries dropped as repeats. In the case "unu, doi, unu" the second "unu" goes, "doi"
        // stays because its content differs, and alt.bin stays because it is another target, which
        // gives 1.
        std::int32_t repetate;
    } cazuri[] = {
        {"aceeasi intrare de doua ori", {Intrare("lib/sub/b.pyd", "continut"), Intrare("lib/sub/b.pyd", "continut")},
         {"http://127.0.0.1/date/lib/sub/b.pyd"}, 1},
        {"alt caz al literelor", {Intrare("lib/sub/b.pyd", "continut"), Intrare("LIB/Sub/B.PYD", "continut")},
         {"http://127.0.0.1/date/LIB/Sub/B.PYD"}, 1},
        {"digest cu majuscule", {Intrare("lib/sub/b.pyd", "continut"), mare}, {"http://127.0.0.1/date/lib/sub/b.pyd"}, 1},
        {"prima in ordinea descarcarii ramane", {Intrare("lib/sub/b.pyd", "continut"), prioritara},
         {prioritara.url}, 1},
        {"alt continut ramane", {Intrare("lib/sub/b.pyd", "unu"), Intrare("lib/sub/b.pyd", "doi")},
         {"http://127.0.0.1/date/lib/sub/b.pyd", "http://127.0.0.1/date/lib/sub/b.pyd"}, 0},
        {"alta marime ramane", {Intrare("lib/sub/b.pyd", "continut"), altaMarime},
         {"http://127.0.0.1/date/lib/sub/b.pyd", "http://127.0.0.1/date/lib/sub/b.pyd"}, 0},
        {"unu, doi, unu",
         {Intrare("lib/sub/b.pyd", "unu"), Intrare("lib/sub/b.pyd", "doi"), Intrare("lib/sub/b.pyd", "unu"),
          Intrare("alt.bin", "unu")},
         {"http://127.0.0.1/date/alt.bin", "http://127.0.0.1/date/lib/sub/b.pyd", "http://127.0.0.1/date/lib/sub/b.pyd"},
         1},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        Instalare instalare;
        // No file is written, so each entry is missing and would be planned; whatever is absent
        // from the plan was removed as a repeat. The empty content is never used.
        for (const IntrareManifest& intrare : caz.intrari) instalare.Adauga(intrare, "");
        const Plan plan = instalare.Construieste(false, false);
        std::vector<std::string> urluri;
        std::int64_t octeti = 0;
        for (const IntrareManifest& intrare : plan.fisiere) {
            urluri.push_back(intrare.url);
            octeti += intrare.octeti;
        }
        EXPECT_EQ(urluri, caz.asteptat);
        // The total must cover the kept entries only; counting a dropped repeat would promise more
        // bytes than are fetched.
        EXPECT_EQ(plan.octetiTotal, octeti);
        EXPECT_EQ(plan.repetate, caz.repetate);
    }
}

// it queries nothing else.
TEST(ConstruiestePlan, VerificareaRapidaEsantioneaza) {
    const struct {
        std::size_t n;
        // Distance between sampled entries, starting at entry 0. For 100 entries the samples are
        // 0, 3, 6 and so on to 99, which makes 34.
        std::size_t pas;
        std::size_t celMaiMare;  // a second entry of the same size comes right after it
    } cazuri[] = {{63, 1, 40}, {100, 3, 49}};
    // With a step of 3, neither 49 nor 50 is on the stride (49 % 3 is 1, 50 % 3 is 2). Entry 49 is
    // therefore queried only for being the largest, and entry 50, never created, shows that the
    // first of two equal sizes is chosen.
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.n);
        Instalare instalare;
        for (std::size_t i = 0; i < caz.n; ++i) {
            const bool mare = i == caz.celMaiMare || i == caz.celMaiMare + 1;
            const std::string continut = Instalare::Continut(i, mare ? 40 : 6);
            instalare.Adauga(Intrare("d" + std::to_string(i % 7) + "/f" + std::to_string(i), continut), continut);
        }
        // A set, because the largest entry may already be on the stride: with 63 entries and a
        // step of 1, entry 40 is inserted twice and counted once.
        std::set<std::size_t> create;
        for (std::size_t i = 0; i < caz.n; i += caz.pas) create.insert(i);
        create.insert(caz.celMaiMare);
        for (const std::size_t i : create) instalare.Scrie(i);

        const Plan rapid = instalare.Construieste(true, false);
        EXPECT_TRUE(rapid.fisiere.empty());
        // No reports and no records show that the quick check settled the matter and the full
        // check never ran.
        EXPECT_TRUE(instalare.rapoarte.empty());
        EXPECT_TRUE(instalare.stare.fisiere.empty());

        // One queried file missing: the full check examines, reports and records everything.
        for (const std::size_t lipsa : {*create.rbegin(), std::size_t{0}, caz.celMaiMare}) {
            SCOPED_TRACE(lipsa);
            fs::remove(CaleDinUtf8(instalare.Cale(lipsa)));
            // Records from the previous round would otherwise remain and spoil the count below,
            // which has to describe this run alone.
            instalare.stare.fisiere.clear();
            const Plan plan = instalare.Construieste(true, false);
            // For 100 entries 35 files were created, so with one removed 100 - 35 + 1 = 66 are
            // planned and 34 recorded. For 63 entries the numbers are 1 and 62.
            EXPECT_EQ(plan.fisiere.size(), caz.n - create.size() + 1);
            EXPECT_FALSE(instalare.rapoarte.empty());
            EXPECT_EQ(instalare.stare.fisiere.size(), create.size() - 1);
            // Puts the file back so that the next round again has exactly one sampled file
            // missing.
            instalare.Scrie(lipsa);
        }
    }
}

TEST(ConstruiestePlan, ConditiileVerificariiRapide) {
    const struct {
        const char* descriere;
        bool permiteRapid;
        bool reparare;
        bool complet;
        const char* versiuneStare;
        const char* versiuneManifest;
        bool rapid;
        // Serials of the last completed release and of the manifest. Rows that leave them out get
        // 0 and 0, which are equal and do not prevent the quick check; 4 against 5 does, even
        // though the version names agree.
        std::int64_t numarComplet = 0, numarManifest = 0;
    } cazuri[] = {
        {"toate indeplinite", true, false, true, "1.0.7", "1.0.7", true},
        {"fara permisiune", false, false, true, "1.0.7", "1.0.7", false},
        {"reparare", true, true, true, "1.0.7", "1.0.7", false},
        {"incomplet", true, false, false, "1.0.7", "1.0.7", false},
        {"alta versiune", true, false, true, "1.0.6", "1.0.7", false},
        {"versiuni goale", true, false, true, "", "", false},
        {"acelasi numar", true, false, true, "1.0.7", "1.0.7", true, 4, 4},
        // A new release published under the old version's name.
        {"numar mai mare, aceeasi versiune", true, false, true, "1.0.7", "1.0.7", false, 4, 5},
        // Completed before serials were recorded: the first serial seen is checked in full once.
        {"stare fara numar", true, false, true, "1.0.7", "1.0.7", false, 0, 1},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.descriere);
        Instalare instalare;
        for (std::size_t i = 0; i < 3; ++i) {
            instalare.Adauga(Intrare("f" + std::to_string(i), Instalare::Continut(i)), Instalare::Continut(i));
        }
        instalare.Scrie(0);
        instalare.Scrie(1);
        // Entry 2 has a file of the right size but the wrong content: only hashing finds it.
        teste::ScrieFisier(instalare.Cale(2), Instalare::Continut(9));
        instalare.stare.complet = caz.complet;
        instalare.stare.versiune = caz.versiuneStare;
        instalare.manifest.versiune = caz.versiuneManifest;
        instalare.stare.numarComplet = caz.numarComplet;
        instalare.manifest.numar = caz.numarManifest;
        const Plan plan = instalare.Construieste(caz.permiteRapid, caz.reparare);
        // The quick check compares sizes, so it accepts the wrong f2 and plans nothing. An f2 in
        // the plan therefore proves that the full check hashed it.
        EXPECT_EQ(Cai(plan.fisiere), caz.rapid ? std::vector<std::string>{} : std::vector<std::string>{"f2"});
        // The full check reports the first and the last of the three entries, hence 2; the quick
        // check reports nothing.
        EXPECT_EQ(instalare.rapoarte.size(), caz.rapid ? 0u : 2u);
    }
}

TEST(ConstruiestePlan, ScurtaturaStariiSiActualizareaInregistrarii) {
    Instalare instalare;
    const std::string continut = "continut corect";
    instalare.Adauga(Intrare("lib/a.dll", continut), continut);
    instalare.Scrie(0);
    const fs::path cale = CaleDinUtf8(instalare.Cale(0));
    // Returns a copy, so a value kept from an earlier call does not follow later changes to the
    // state. A missing record makes at() throw, which fails the test.
    const auto inregistrare = [&]() { return instalare.stare.fisiere.at("lib/a.dll"); };

    // Hashed and recorded.
    EXPECT_TRUE(instalare.Construieste(false, false).fisiere.empty());
    EXPECT_EQ(inregistrare().sha256, Sha256Text(continut));
    EXPECT_EQ(inregistrare().octeti, 15);
    EXPECT_EQ(inregistrare().mtime, TimpModificare(instalare.Cale(0)));

    // A new modification time: hashed once more and the record's time follows.
    fs::last_write_time(cale, fs::last_write_time(cale) - std::chrono::hours(1));
    // Read back from the disk rather than computed, because a file system may round the time it
    // stores. The record will hold the stored value, and the file is later given exactly that time
    // again.
    const auto timpNou = fs::last_write_time(cale);
    EXPECT_TRUE(instalare.Construieste(false, false).fisiere.empty());
    EXPECT_EQ(inregistrare().mtime, TimpModificare(instalare.Cale(0)));

    // Same size and time but other content: the shortcut trusts the record, repair does not.
    teste::ScrieFisier(instalare.Cale(0), "continut stricat");
    // "continut stricat" is 16 bytes and the record says 15, so one byte is cut. Otherwise the
    // size alone would give the change away and the shortcut would not be tested.
    fs::resize_file(cale, 15);
    fs::last_write_time(cale, timpNou);
    const IntrareStare inainte = inregistrare();
    EXPECT_TRUE(instalare.Construieste(false, false).fisiere.empty());
    // Repair hashes in spite of the matching record and plans the file.
    EXPECT_EQ(Cai(instalare.Construieste(false, true).fisiere), std::vector<std::string>{"lib/a.dll"});
    // A wrong digest leaves the old record in place: it is neither erased nor replaced by what was
    // found on disk.
    EXPECT_EQ(inregistrare().sha256, inainte.sha256);
    EXPECT_EQ(inregistrare().mtime, inainte.mtime);
}

TEST(ConstruiestePlan, NumaraCeEVerificatDupaStareSiCeEHashuit) {
    Instalare instalare;
    instalare.Adauga(Intrare("bun.pak", "continut bun"), "continut bun");
    // Both contents are 12 bytes long, so the size check passes and only hashing finds the
    // difference.
    instalare.Adauga(Intrare("stricat.pak", "continut bun"), "continut rau");
    instalare.Adauga(Intrare("lipsa.pak", "lipsa"), "lipsa");
    // The install-once file exists with other content. It is up to date without being hashed or
    // looked up in the state, so it adds to neither counter nor to the plan.
    instalare.Adauga(Intrare("config.ini", "implicit", "instalare"), "al jucatorului");
    for (const std::size_t i : {0u, 1u, 3u}) instalare.Scrie(i);
    // The steps share one installation and must run in this order. The first hashes bun.pak and
    // stricat.pak and records only bun.pak; the second then accepts bun.pak by its record and
    // hashes stricat.pak alone. stricat.pak and lipsa.pak are planned each time, which gives 2.
    const struct {
        const char* nume;
        bool permiteRapid;
        bool reparare;
        bool rapida;
        std::int32_t dupaStare;
        std::int32_t hashuite;
        std::size_t fisiere;
    } pasi[] = {
        {"fara inregistrari", false, false, false, 0, 2, 2},
        {"bun.pak inregistrat", false, false, false, 1, 1, 2},
        {"reparare", false, true, false, 0, 2, 2},
        {"rapida refuzata de esantion", true, false, false, 1, 1, 2},
    };
    for (const auto& pas : pasi) {
        SCOPED_TRACE(pas.nume);
        const Plan plan = instalare.Construieste(pas.permiteRapid, pas.reparare);
        EXPECT_EQ(plan.verificareRapida, pas.rapida);
        EXPECT_EQ(plan.dupaStare, pas.dupaStare);
        EXPECT_EQ(plan.hashuite, pas.hashuite);
        EXPECT_EQ(plan.fisiere.size(), pas.fisiere);
    }
    // With lipsa.pak present the quick check passes, although stricat.pak still has the wrong
    // content, because its size is right. Neither counter moves, since nothing was hashed or
    // matched against a record.
    instalare.Scrie(2);
    const Plan rapid = instalare.Construieste(true, false);
    EXPECT_TRUE(rapid.verificareRapida);
    EXPECT_EQ(rapid.dupaStare + rapid.hashuite, 0);
}

TEST(ConstruiestePlan, DigestSiInregistrareInLitereMari) {
    const std::string continut = "abc";
    const struct {
        const char* descriere;
        bool manifestMare;
        bool inregistrareMare;  // a matching record with the digest in upper case
        bool reparare;
        // Whether the record is still in upper case afterwards. A matching record is accepted
        // without hashing and left as it was; once a file is hashed, the record is rewritten with
        // the lower-case digest, even if the manifest's is in upper case.
        bool ramaneMare;
    } cazuri[] = {
        {"manifest mare, fara inregistrare", true, false, false, false},
        {"inregistrare mare potrivita: neatinsa", false, true, false, true},
        {"reparare rescrie inregistrarea", false, true, true, false},
        {"reparare cu manifest mare", true, true, true, false},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.descriere);
        Instalare instalare;
        IntrareManifest intrare = Intrare("a", continut);
        if (caz.manifestMare) intrare.sha256 = LaLitereMari(intrare.sha256);
        instalare.Adauga(intrare, continut);
        instalare.Scrie(0);
        if (caz.inregistrareMare) {
            // The size 3 is that of "abc", and the time is the file's own, so the record matches
            // in everything but letter case.
            instalare.stare.fisiere["a"] = {LaLitereMari(Sha256Text(continut)), 3, TimpModificare(instalare.Cale(0))};
        }
        EXPECT_TRUE(instalare.Construieste(false, caz.reparare).fisiere.empty());
        const IntrareStare& inregistrare = instalare.stare.fisiere.at("a");
        EXPECT_EQ(inregistrare.sha256, caz.ramaneMare ? LaLitereMari(Sha256Text(continut)) : Sha256Text(continut));
        EXPECT_EQ(inregistrare.octeti, 3);
        EXPECT_EQ(inregistrare.mtime, TimpModificare(instalare.Cale(0)));
    }
}

TEST(ConstruiestePlan, PoliticaInstalare) {
    // FisierDiferit also differs in length (17 bytes against 5), so for "sincron" the size alone
    // decides. For "instalare" any regular file is enough, whatever it holds.
    enum class Pe { FisierCorect, FisierDiferit, Nimic, Dosar };
    const struct {
        const char* politica;
        Pe pe;
        bool laZi;
    } cazuri[] = {
        {"instalare", Pe::FisierDiferit, true}, {"instalare", Pe::Nimic, false},
        {"instalare", Pe::Dosar, false},        {"sincron", Pe::FisierCorect, true},
        {"sincron", Pe::FisierDiferit, false},  {"sincron", Pe::Nimic, false},
        {"sincron", Pe::Dosar, false},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(std::string(caz.politica) + " " + std::to_string(static_cast<int>(caz.pe)));
        Instalare instalare;
        instalare.Adauga(Intrare("root/setari.cfg", "12345", caz.politica), "12345");
        if (caz.pe == Pe::FisierCorect) instalare.Scrie(0);
        if (caz.pe == Pe::FisierDiferit) teste::ScrieFisier(instalare.Cale(0), "altceva, mai lung");
        // Writing a file below the entry's path turns the path itself into a directory, which must
        // not pass for an installed file under either policy.
        if (caz.pe == Pe::Dosar) teste::ScrieFisier(instalare.Cale(0) + "/x", "12345");
        EXPECT_EQ(VerificaRapid(teste::DiscSimplu(), instalare.dosar.Cale(), instalare.manifest.fisiere[0]), caz.laZi);
        EXPECT_EQ(instalare.Construieste(false, false).fisiere.size(), caz.laZi ? 0u : 1u);
        // Install-once files are never hashed, so never recorded.
        EXPECT_EQ(instalare.stare.fisiere.size(), caz.pe == Pe::FisierCorect ? 1u : 0u);
    }
}

TEST(ConstruiestePlan, InterogareEsuataCereDescarcarea) {
    // A name longer than any file system allows: the status query fails without the file
    // being merely absent, and the entry is planned rather than the check failing.
    for (const char* politica : {"instalare", "sincron"}) {
        SCOPED_TRACE(politica);
        Instalare instalare;
        instalare.Adauga(Intrare("root/" + std::string(300, 'n'), "12345", politica), "12345");
        // The parent folder has to exist, or the query would fail because "root" is missing
        // instead of because of the 300-character name.
        fs::create_directory(CaleDinUtf8(instalare.dosar.Fisier("root")));
        EXPECT_FALSE(VerificaRapid(teste::DiscSimplu(), instalare.dosar.Cale(), instalare.manifest.fisiere[0]));
        EXPECT_EQ(instalare.Construieste(false, false).fisiere.size(), 1u);
    }
}

TEST(ConstruiestePlan, ProgresInainteaIntrariiRaportate) {
    Instalare instalare;
    for (std::size_t i = 0; i < 600; ++i) {
        instalare.Adauga(Intrare("pack/f" + std::to_string(i), Instalare::Continut(i)), Instalare::Continut(i));
    }
    // The callback installs the reported entry: it is then found up to date, so the report
    // came before the entry was examined.
    std::vector<Progres> rapoarte;
    const Plan plan = ConstruiestePlan(teste::DiscSimplu(), instalare.dosar.Cale(), instalare.manifest.fisiere,
                                       instalare.manifest, instalare.stare, false, false, [&](const Progres& progres) {
                                           rapoarte.push_back(progres);
                                           // Report positions count from 1 and fixture indexes
                                           // from 0, hence the subtraction.
                                           instalare.Scrie(static_cast<std::size_t>(progres.fisierCurent - 1));
                                       });
    // An assertion that stops the test, since the loop below indexes four reports.
    ASSERT_EQ(rapoarte.size(), 4u);
    // Reports come for the first entry, at multiples of 256 and for the last entry.
    const int pozitii[] = {1, 256, 512, 600};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(rapoarte[k].faza, FazaProgres::Verificare);
        EXPECT_EQ(rapoarte[k].fisierCurent, pozitii[k]);
        EXPECT_EQ(rapoarte[k].element, "pack/f" + std::to_string(pozitii[k] - 1));
        EXPECT_EQ(rapoarte[k].fisiereTotal, 600);
        EXPECT_EQ(rapoarte[k].octetiFacuti, 0);
        EXPECT_EQ(rapoarte[k].octetiTotal, 0);
        EXPECT_EQ(rapoarte[k].viteza, 0.0);
    }
    // The callback installed the 4 reported entries, so 600 - 4 = 596 remain, at 6 bytes each.
    EXPECT_EQ(plan.fisiere.size(), 596u);
    EXPECT_EQ(plan.octetiTotal, 596 * 6);
}

TEST(ConstruiestePlan, SelectieGoala) {
    // With nothing selected, both routes must end with an empty plan and without a report, so no
    // code may assume that a first or a largest entry exists.
    for (const bool permiteRapid : {true, false}) {
        Instalare instalare;
        const Plan plan = instalare.Construieste(permiteRapid, false);
        EXPECT_TRUE(plan.fisiere.empty());
        EXPECT_EQ(plan.octetiTotal, 0);
        EXPECT_TRUE(instalare.rapoarte.empty());
    }
}

TEST(ConstruiestePlan, OrdineaDescarcarii) {
    const struct {
        const char* cale;
        std::int64_t octeti;
        std::int32_t prioritate;
    } intrari[] = {
        {"pack/a", 10, 2}, {"lib/b", 500, 1}, {"lib/c", 20, 1}, {"override/index.txt", 900, 0}, {"lib/B", 20, 1},
    };
    Instalare instalare;
    for (const auto& date : intrari) {
        IntrareManifest intrare = Intrare(date.cale, "");
        intrare.octeti = date.octeti;
        intrare.prioritate = date.prioritate;
        instalare.Adauga(intrare, "");
    }
    const Plan plan = instalare.Construieste(false, false);
    EXPECT_EQ(Cai(plan.fisiere),
              (std::vector<std::string>{"override/index.txt", "lib/B", "lib/c", "lib/b", "pack/a"}));
    EXPECT_EQ(plan.octetiTotal, 1450);
}

TEST(OrdineDescarcare, CaleaOctetFaraSemn) {
    const struct {
        const char* a;
        const char* b;
    } cazuri[] = {
        {"lib/c", "lib/cc"},
        {"lib/z", "lib/\xC8\x99"},
        {"Z", "a"},
    };
    for (const auto& caz : cazuri) {
        const IntrareManifest a = Intrare(caz.a, "x");
        const IntrareManifest b = Intrare(caz.b, "x");
        EXPECT_TRUE(OrdineDescarcare(a, b)) << caz.a << " " << caz.b;
        EXPECT_FALSE(OrdineDescarcare(b, a)) << caz.a << " " << caz.b;
    }
}

// What a run leaves for its caller: the plan, the state and every report.
struct Urme {
    std::vector<std::string> plan;
    std::int64_t octetiPlan = 0;
    // Path to digest, size and modification time. Tuples in an ordered map let two runs be
    // compared with a single equality.
    std::map<std::string, std::tuple<std::string, std::int64_t, std::int64_t>> stare;
    std::vector<std::tuple<FazaProgres, std::string, int, int, std::int64_t, std::int64_t, double>> rapoarte;
};

Urme Ruleaza(const Instalare& instalare, const std::vector<IntrareManifest>& selectie, bool permiteRapid, bool reparare,
             unsigned fire, const FunctieProgres& laFiecareRaport = nullptr, Disc& disc = teste::DiscSimplu()) {
    Urme urme;
    // The run works on a copy of the state, so the fixture stays as it was and runs with different
    // thread counts start from the same records.
    StareLocala stare = instalare.stare;
    const Plan plan = ConstruiestePlan(
        disc, instalare.dosar.Cale(), selectie, instalare.manifest, stare, permiteRapid, reparare,
        [&](const Progres& p) {
            // Appends without a lock, so it relies on reports being delivered one at a time, even
            // when several threads do the hashing.
            urme.rapoarte.emplace_back(p.faza, p.element, p.fisierCurent, p.fisiereTotal, p.octetiFacuti, p.octetiTotal,
                                       p.viteza);
            // Called after the report is stored, so a callback that pauses or changes files does
            // not affect what was captured.
            if (laFiecareRaport) laFiecareRaport(p);
        },
        fire);
    urme.plan = Cai(plan.fisiere);
    urme.octetiPlan = plan.octetiTotal;
    for (const auto& [cale, inregistrare] : stare.fisiere) {
        urme.stare[cale] = {inregistrare.sha256, inregistrare.octeti, inregistrare.mtime};
    }
    return urme;
}

// Every case of the full check in one installation of 200 entries, several of them larger than
// one read block.
class InstalareAmestecata : public Instalare {
public:
    InstalareAmestecata() {
        for (std::size_t i = 0; i < 170; ++i) {
            // Entries 7, 47, 87, 127 and 167 are slightly over 1 MiB (entry 7 has 1048576 + 49
            // bytes); the others have from 10 to 5009 bytes. The mix lets threads finish out of
            // order, which the result must not show.
            const std::size_t marime = i % 40 == 7 ? (1u << 20) + 7 * i : 10 + (i * 997) % 5000;
            // The first one missing, so that the quick check gives way to the full one.
            Adauga(Intrare("pack/f" + std::to_string(i), Continut(i, marime)), Continut(i, marime));
            if (i > 0) Scrie(i);
        }
        AdaugaScris(Intrare("mare/a.pak", Continut(900, 3u << 20)), Continut(900, 3u << 20));
        Adauga(Intrare("lipsa/a", "nu exista"), "nu exista");
        // The first of the next two entries is wrong in size (5 bytes expected, 6 on disk); the
        // second has the right size and is found only by its digest.
        AdaugaScris(Intrare("marime/gresita", "patru"), "cinci!");
        AdaugaScris(Intrare("digest/gresit", "aaaa"), "bbbb");
        IntrareManifest mari = Intrare("digest/majuscule", "MAJ");
        mari.sha256 = LaLitereMari(mari.sha256);
        AdaugaScris(mari, "MAJ");
        IntrareManifest mariGresit = Intrare("digest/majuscule-gresit", "MAJ1");
        // An upper-case digest of other content of the same length: ignoring letter case must not
        // turn into accepting a wrong digest.
        mariGresit.sha256 = LaLitereMari(Sha256Text("MAJ2"));
        AdaugaScris(mariGresit, "MAJ1");
        AdaugaScris(Intrare("setari/de-schimbat.cfg", "implicit", "instalare"), "schimbat de jucator");
        Adauga(Intrare("setari/lipsa.cfg", "implicit", "instalare"), "implicit");
        Adauga(Intrare("setari/dosar.cfg", "implicit", "instalare"), "implicit");
        // A directory stands where the install-once file belongs, so the entry still needs
        // downloading.
        fs::create_directories(CaleDinUtf8(dosar.Fisier("setari/dosar.cfg")));
        AdaugaScris(Intrare("mobil/texturi.bin", "mobil", "sincron", "mobil"), "altceva");
        AdaugaScris(Intrare("pc/doar.bin", "pc", "sincron", "pc"), "pc");
        // A state record that still matches, and one whose time is stale.
        AdaugaScris(Intrare("stare/potrivita", "veche"), "veche");
        // The file was just written by the line above, so the last entry is the one whose time is
        // read; adding anything in between would record the wrong file's time.
        stare.fisiere["stare/potrivita"] = {Sha256Text("veche"), 5, TimpModificare(Cale(manifest.fisiere.size() - 1))};
        AdaugaScris(Intrare("stare/invechita", "noua"), "noua");
        // The digest and size are right but the time is not the file's, so the file has to be
        // hashed and its record brought up to date.
        stare.fisiere["stare/invechita"] = {Sha256Text("noua"), 4, 12345};
        // A path listed twice: the second entry must see the record the first one leaves.
        AdaugaScris(Intrare("dublu/a", "unu"), "unu");
        Adauga(Intrare("dublu/a", "doi"), "unu");
        // The file holds "unu" but the record claims "doi". The first entry hashes the file and
        // corrects the record, after which the second no longer matches it and is planned. Judged
        // by the original record, the second entry would be accepted wrongly.
        stare.fisiere["dublu/a"] = {Sha256Text("doi"), 3, TimpModificare(Cale(manifest.fisiere.size() - 1))};
        AdaugaScris(Intrare("LANSATOR.EXE", "lansator"), "altul");
        // Fills up to 200 entries, so that the special cases are not at the very end of the list.
        while (manifest.fisiere.size() < 200) {
            const std::size_t i = manifest.fisiere.size();
            AdaugaScris(Intrare("coada/f" + std::to_string(i), Continut(i, 300)), Continut(i, 300));
        }
    }

    void AdaugaScris(const IntrareManifest& intrare, const std::string& continut) {
        // The entry must be added first, because Scrie finds its path and content by index. A
        // repeated path overwrites the earlier file.
        Adauga(intrare, continut);
        Scrie(manifest.fisiere.size() - 1);
    }
};

TEST(ConstruiestePlan, PeMaiMulteFireCaPeUnul) {
    InstalareAmestecata instalare;
#ifdef _WIN32
    // A file nobody may read while this handle lives.
    const HANDLE tinut = CreateFileW(CaleDinUtf8(instalare.dosar.Fisier("pack/f3")).c_str(), GENERIC_READ, 0,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(tinut, INVALID_HANDLE_VALUE);
#endif
    const std::vector<IntrareManifest> selectie = SelecteazaFisiere(instalare.manifest);
    const struct {
        bool permiteRapid;
        bool reparare;
    } moduri[] = {{false, false}, {false, true}, {true, false}};
    for (const auto& mod : moduri) {
        SCOPED_TRACE(testing::Message() << "rapid " << mod.permiteRapid << " reparare " << mod.reparare);
        const Urme unFir = Ruleaza(instalare, selectie, mod.permiteRapid, mod.reparare, 1);
        // Selection drops the mobile entry and the launcher, leaving 198, so only the first and
        // last are reported. Two reports also confirm that the full check ran in the third mode,
        // where the missing pack/f0 makes the quick check fail.
        ASSERT_EQ(unFir.rapoarte.size(), 2u);
        // Exactly one of the two entries for this path is wrong; 0 would mean the second was
        // judged by the outdated record.
        EXPECT_EQ(std::count(unFir.plan.begin(), unFir.plan.end(), "dublu/a"), 1);
#ifdef _WIN32
        EXPECT_EQ(std::count(unFir.plan.begin(), unFir.plan.end(), "pack/f3"), 1);
#endif
        for (const unsigned fire : {2u, 3u, 16u}) {
            SCOPED_TRACE(fire);
            const Urme paralel = Ruleaza(instalare, selectie, mod.permiteRapid, mod.reparare, fire);
            EXPECT_EQ(paralel.plan, unFir.plan);
            EXPECT_EQ(paralel.octetiPlan, unFir.octetiPlan);
            EXPECT_EQ(paralel.stare, unFir.stare);
            EXPECT_EQ(paralel.rapoarte, unFir.rapoarte);
        }
    }
#ifdef _WIN32
    // Held until all modes and thread counts have run, so that each run meets the same unreadable
    // file.
    CloseHandle(tinut);
#endif
}

// The files opened for reading, in order.
class DiscCitiri : public Disc {
public:
    // Several threads open files at once, so the list is guarded by the lock. The lock is released
    // before the real open, so that recording does not make the opens wait for one another.
    Fisier Deschide(const std::string& cale, const char* mod) override {
        {
            const std::lock_guard<std::mutex> blocare(lacat_);
            if (std::string(mod) == "rb") citite_.push_back(cale);
        }
        return Disc::Deschide(cale, mod);
    }
    std::vector<std::string> Citite() {
        const std::lock_guard<std::mutex> blocare(lacat_);
        // Copied while the lock is held, so the caller gets a list that no longer changes.
        return citite_;
    }

private:
    std::mutex lacat_;
    std::vector<std::string> citite_;
};

// Repair on several threads starts with the largest files wherever the manifest lists them, so
// that none is left to one thread at the end; the plan is the one thread's.
TEST(ConstruiestePlan, ReparareaIncepeCuFisiereleMari) {
    Instalare instalare;
    for (std::size_t i = 0; i < 150; ++i) {
        instalare.Adauga(Intrare("pack/f" + std::to_string(i), Instalare::Continut(i, 100)),
                         Instalare::Continut(i, 100));
        instalare.Scrie(i);
    }
    const std::string mare = Instalare::Continut(999, 9u << 20);
    instalare.Adauga(Intrare("mare/ultim.pak", mare), mare);
    instalare.Scrie(150);
    DiscCitiri disc;
    // Repair with two threads: each file must be hashed whatever the state says, and the order of
    // opening shows how the work was handed out.
    const Urme urme = Ruleaza(instalare, instalare.manifest.fisiere, false, true, 2, nullptr, disc);
    EXPECT_TRUE(urme.plan.empty());
    const std::vector<std::string> citite = disc.Citite();
    // 150 small files and one of 9 MiB, each opened for reading exactly once.
    ASSERT_EQ(citite.size(), 151u);
    const auto pozitie = std::find(citite.begin(), citite.end(), instalare.Cale(150)) - citite.begin();
    // Position 1 is allowed because the other thread may record its own first file before this
    // one. If the path were not found, the position would be 151 and the check would fail.
    EXPECT_LT(pozitie, 2) << "the large file was read as number " << pozitie;
}

TEST(ConstruiestePlan, PauzaOpresteHashuireaParalela) {
    Instalare instalare;
    for (std::size_t i = 0; i < 300; ++i) {
        instalare.Adauga(Intrare("pack/f" + std::to_string(i), Instalare::Continut(i, 200000)),
                         Instalare::Continut(i, 200000));
        instalare.Scrie(i);
    }
    // While the player pauses at the first report past entry 128, every file before it that
    // is not open is replaced by another of the same size and put back before the pause ends:
    // a thread that read on through the pause would find a wrong digest.
    bool oprit = false;
    const FunctieProgres pauza = [&](const Progres& progres) {
        // Acts once only. Reports come at entries 1, 256 and 300, so the pause happens at 256 and
        // entries 255 down to 0 are tried.
        if (oprit || progres.fisierCurent < 128) return;
        oprit = true;
        std::vector<std::size_t> inlocuite;
        for (std::size_t i = static_cast<std::size_t>(progres.fisierCurent); i-- > 0;) {
            const fs::path cale = CaleDinUtf8(instalare.Cale(i));
            std::error_code eroare;
            // Renaming keeps the original content and modification time for the way back. The
            // error code overload is used so that a refused rename skips the file instead of
            // throwing.
            fs::rename(cale, fs::path(cale) += ".pastrat", eroare);
            if (eroare) continue;  // open for hashing (Windows refuses the rename)
            teste::ScrieFisier(instalare.Cale(i), std::string(200000, 'x'));
            inlocuite.push_back(i);
        }
        // Gives a thread that failed to stop enough time to read a replaced file, which would then
        // show up in the plan.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (const std::size_t i : inlocuite) {
            const fs::path cale = CaleDinUtf8(instalare.Cale(i));
            fs::remove(cale);
            fs::rename(fs::path(cale) += ".pastrat", cale);
        }
        // Guards against a test that proves nothing: if most renames were refused, there would be
        // hardly any replaced file to stumble on.
        EXPECT_GT(inlocuite.size(), 100u);
    };
    const Urme unFir = Ruleaza(instalare, instalare.manifest.fisiere, false, true, 1);
    const Urme paralel = Ruleaza(instalare, instalare.manifest.fisiere, false, true, 4, pauza);
    EXPECT_TRUE(oprit);
    // All originals are back and correct, so a planned entry could only come from hashing a
    // replacement during the pause.
    EXPECT_TRUE(paralel.plan.empty());
    EXPECT_EQ(paralel.stare.size(), 300u);
    EXPECT_EQ(paralel.rapoarte, unFir.rapoarte);
}

TEST(FireVerificare, DiscCuCautareUnFir) {
    const struct {
        PenalizareCautare penalizare;
        unsigned nuclee;
        unsigned fire;
    } cazuri[] = {
        {PenalizareCautare::Da, 8, 1},          {PenalizareCautare::Da, 1, 1},
        {PenalizareCautare::Nu, 8, 8},          {PenalizareCautare::Necunoscuta, 8, 8},
        {PenalizareCautare::Necunoscuta, 1, 1}, {PenalizareCautare::Necunoscuta, 64, 16},
        {PenalizareCautare::Nu, 0, 1},
    };
    for (const auto& caz : cazuri) {
        EXPECT_EQ(FireVerificare(caz.penalizare, caz.nuclee), caz.fire)
            << static_cast<int>(caz.penalizare) << " " << caz.nuclee;
    }
}

}  // namespace
}  // namespace lansator
