/*
 * Checks how the list of files to download is built from a manifest, a game folder and the
 * recorded state. SelecteazaFisiere picks the entries for this platform; ConstruiestePlan then
 * either accepts the folder after a quick sampled check or examines each entry, hashing where the
 * record cannot vouch for it, and sorts what is left with OrdineDescarcare. The tests work on real
 * files in a temporary folder through Instalare, whose state is passed to the planner and updated
 * by it, so consecutive Construieste calls on one instance build on each other.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <vector>

#include "comun/DosarTemporar.h"
#include "sincronizare/CaiLocale.h"
#include "sincronizare/Plan.h"
#include "sincronizare/Sha256.h"

namespace lansator {
namespace {

namespace fs = std::filesystem;

std::string Digest(const std::string& continut) {
    Sha256 context;
    context.Actualizeaza(continut.data(), continut.size());
    return context.HexFinal();
}

// Only ASCII letters change, which is enough for hex digests and does not depend on the locale.
std::string LaLitereMari(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

IntrareManifest Intrare(const std::string& cale, const std::string& continut,
                        const std::string& politica = "sincron", const std::string& profil = "comun") {
    IntrareManifest intrare;
    intrare.cale = cale;
    // The digest and size come from the content given here, so a test that wants a mismatch writes
    // something else to disk or edits the entry afterwards.
    intrare.sha256 = Digest(continut);
    intrare.url = "http://127.0.0.1/date/" + cale;
    intrare.profil = profil;
    intrare.politica = politica;
    intrare.octeti = static_cast<std::int64_t>(continut.size());
    intrare.prioritate = 1;
    return intrare;
}

std::vector<std::string> Cai(const std::vector<IntrareManifest>& intrari) {
    std::vector<std::string> cai;
    for (const IntrareManifest& intrare : intrari) cai.push_back(intrare.cale);
    return cai;
}

// A game folder, a manifest of release 1.0.7 and a state that says that release is complete.
class Instalare {
public:
    // Equal, non-empty versions and a complete state are what the quick check asks for; a test
    // turns it off by breaking one of these or through the arguments of Construieste.
    Instalare() {
        manifest.versiune = "1.0.7";
        stare.versiune = "1.0.7";
        stare.complet = true;
    }

    // Entry i of n same-sized files; its content is known to Scrie.
    static std::string Continut(std::size_t i, std::size_t marime = 6) {
        std::string text = "f" + std::to_string(i) + ":";
        // Pads or cuts to the exact size. With the default of 6 the index still fits up to three
        // digits ("f129:" plus one dot), so entries stay distinct in content while equal in size.
        text.resize(marime, '.');
        return text;
    }

    // Entry and content share an index in the two vectors, and Scrie relies on that; add entries
    // only through here.
    void Adauga(const IntrareManifest& intrare, const std::string& continut) {
        manifest.fisiere.push_back(intrare);
        continuturi.push_back(continut);
    }

    std::string Cale(std::size_t i) const { return dosar.Fisier(manifest.fisiere[i].cale); }
    void Scrie(std::size_t i) const { teste::ScrieFisier(Cale(i), continuturi[i]); }

    Plan Construieste(bool permiteRapid, bool reparare) {
        // Reports are those of the latest call only, so an empty list means that this call
        // reported nothing.
        rapoarte.clear();
        // The manifest's entries go in directly, without SelecteazaFisiere, so profile rules play
        // no part in the plans built here.
        return ConstruiestePlan(dosar.Cale(), manifest.fisiere, manifest, stare, permiteRapid, reparare,
                                [this](const Progres& progres) { rapoarte.push_back(progres); });
    }

    teste::DosarTemporar dosar;
    Manifest manifest;
    StareLocala stare;
    std::vector<std::string> continuturi;
    std::vector<Progres> rapoarte;
};

TEST(SelecteazaFisiere, ProfilulPcFaraLansator) {
    // The profile is matched exactly: "PC" and an empty profile are both left out. The launcher is
    // skipped in any letter case, but only as a whole path at the root, so bin/lansator.exe and
    // lansator.exe.new stay.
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
    EXPECT_EQ(Cai(SelecteazaFisiere(manifest)), asteptat);
    // The profile filter alone keeps the launcher; dropping it is an extra step of
    // SelecteazaFisiere. Manifest order is preserved in both.
    EXPECT_EQ(Cai(FiltreazaDupaProfil(manifest, "mobil")),
              (std::vector<std::string>{"a.txt", "c.txt", "lansator.exe", "Lansator.Exe", "f.txt"}));
}

// Creates only the entries the quick check samples (plus the largest): it passes exactly when
// it queries nothing else.
TEST(ConstruiestePlan, VerificareaRapidaEsantioneaza) {
    // With 63 entries each one is sampled. With 100 the step is 3, giving 0, 3, ..., 99, which is
    // 34 entries; the largest, 49, is not a multiple of 3 and makes 35.
    const struct {
        std::size_t n;
        std::size_t pas;
        std::size_t celMaiMare;  // a second entry of the same size comes right after it
    } cazuri[] = {{63, 1, 40}, {100, 3, 49}};
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.n);
        Instalare instalare;
        for (std::size_t i = 0; i < caz.n; ++i) {
            // Two neighbours share the largest size, and the first must win the tie. In the second
            // case entry 50 is neither sampled nor created, so choosing it would make the quick
            // check fail.
            const bool mare = i == caz.celMaiMare || i == caz.celMaiMare + 1;
            const std::string continut = Instalare::Continut(i, mare ? 40 : 6);
            instalare.Adauga(Intrare("d" + std::to_string(i % 7) + "/f" + std::to_string(i), continut), continut);
        }
        std::set<std::size_t> create;
        for (std::size_t i = 0; i < caz.n; i += caz.pas) create.insert(i);
        create.insert(caz.celMaiMare);
        for (const std::size_t i : create) instalare.Scrie(i);

        const Plan rapid = instalare.Construieste(true, false);
        EXPECT_TRUE(rapid.fisiere.empty());
        EXPECT_TRUE(instalare.rapoarte.empty());
        EXPECT_TRUE(instalare.stare.fisiere.empty());

        // One queried file missing: the full check examines, reports and records everything.
        for (const std::size_t lipsa : {*create.rbegin(), std::size_t{0}, caz.celMaiMare}) {
            SCOPED_TRACE(lipsa);
            fs::remove(CaleDinUtf8(instalare.Cale(lipsa)));
            // Emptied so that the records counted below come from this run alone.
            instalare.stare.fisiere.clear();
            const Plan plan = instalare.Construieste(true, false);
            // Entries never created plus the one just removed: 100 - 35 + 1 = 66 in the second
            // case, and 63 - 63 + 1 = 1 in the first.
            EXPECT_EQ(plan.fisiere.size(), caz.n - create.size() + 1);
            EXPECT_FALSE(instalare.rapoarte.empty());
            // Only files that were present and hashed get a record, so 34 of the 35 created in the
            // second case.
            EXPECT_EQ(instalare.stare.fisiere.size(), create.size() - 1);
            // Put back so that the next round again has exactly one queried file missing.
            instalare.Scrie(lipsa);
        }
    }
}

// Each row after the first changes one condition, and each must lead to the full check. Two empty
// versions are equal but still do not count as a match.
TEST(ConstruiestePlan, ConditiileVerificariiRapide) {
    const struct {
        const char* descriere;
        bool permiteRapid;
        bool reparare;
        bool complet;
        const char* versiuneStare;
        const char* versiuneManifest;
        bool rapid;
    } cazuri[] = {
        {"toate indeplinite", true, false, true, "1.0.7", "1.0.7", true},
        {"fara permisiune", false, false, true, "1.0.7", "1.0.7", false},
        {"reparare", true, true, true, "1.0.7", "1.0.7", false},
        {"incomplet", true, false, false, "1.0.7", "1.0.7", false},
        {"alta versiune", true, false, true, "1.0.6", "1.0.7", false},
        {"versiuni goale", true, false, true, "", "", false},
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
        const Plan plan = instalare.Construieste(caz.permiteRapid, caz.reparare);
        // The quick check looks at size and not content, so it accepts the wrong f2; a planned f2
        // is therefore proof that the full check ran.
        EXPECT_EQ(Cai(plan.fisiere), caz.rapid ? std::vector<std::string>{} : std::vector<std::string>{"f2"});
        // The full check reports the first entry and the last, which makes two reports for three
        // entries.
        EXPECT_EQ(instalare.rapoarte.size(), caz.rapid ? 0u : 2u);
    }
}

TEST(ConstruiestePlan, ScurtaturaStariiSiActualizareaInregistrarii) {
    Instalare instalare;
    const std::string continut = "continut corect";
    instalare.Adauga(Intrare("lib/a.dll", continut), continut);
    instalare.Scrie(0);
    const fs::path cale = CaleDinUtf8(instalare.Cale(0));
    // Returns a copy, so a record taken before a run can be compared with the one after it.
    const auto inregistrare = [&]() { return instalare.stare.fisiere.at("lib/a.dll"); };

    // Hashed and recorded.
    EXPECT_TRUE(instalare.Construieste(false, false).fisiere.empty());
    EXPECT_EQ(inregistrare().sha256, Digest(continut));
    // "continut corect" is 15 bytes long; the stricken content below is cut to the same length.
    EXPECT_EQ(inregistrare().octeti, 15);
    EXPECT_EQ(inregistrare().mtime, TimpModificare(instalare.Cale(0)));

    // A new modification time: hashed once more and the record's time follows.
    fs::last_write_time(cale, fs::last_write_time(cale) - std::chrono::hours(1));
    // Read back from the file rather than computed, so any rounding by the file system is already
    // in it.
    const auto timpNou = fs::last_write_time(cale);
    EXPECT_TRUE(instalare.Construieste(false, false).fisiere.empty());
    EXPECT_EQ(inregistrare().mtime, TimpModificare(instalare.Cale(0)));

    // Same size and time but other content: the shortcut trusts the record, repair does not.
    teste::ScrieFisier(instalare.Cale(0), "continut stricat");
    fs::resize_file(cale, 15);
    // Writing and resizing both change the modification time. Putting it back last leaves a file
    // that matches its record in size and time, which is the state the shortcut cannot tell from a
    // good one.
    fs::last_write_time(cale, timpNou);
    const IntrareStare inainte = inregistrare();
    EXPECT_TRUE(instalare.Construieste(false, false).fisiere.empty());
    EXPECT_EQ(Cai(instalare.Construieste(false, true).fisiere), std::vector<std::string>{"lib/a.dll"});
    // A failed hash plans the entry but leaves the old record as it was.
    EXPECT_EQ(inregistrare().sha256, inainte.sha256);
    EXPECT_EQ(inregistrare().mtime, inainte.mtime);
}

// Digests compare equal in either letter case, so none of these rows plans a download. What
// differs is the record: one trusted by size and time is left as written, while hashing the file
// writes the digest anew in lower case.
TEST(ConstruiestePlan, DigestSiInregistrareInLitereMari) {
    const std::string continut = "abc";
    const struct {
        const char* descriere;
        bool manifestMare;
        bool inregistrareMare;  // a matching record with the digest in upper case
        bool reparare;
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
            // Size and time match the file, so without repair the shortcut applies and the file is
            // not hashed.
            instalare.stare.fisiere["a"] = {LaLitereMari(Digest(continut)), 3, TimpModificare(instalare.Cale(0))};
        }
        EXPECT_TRUE(instalare.Construieste(false, caz.reparare).fisiere.empty());
        const IntrareStare& inregistrare = instalare.stare.fisiere.at("a");
        EXPECT_EQ(inregistrare.sha256, caz.ramaneMare ? LaLitereMari(Digest(continut)) : Digest(continut));
        EXPECT_EQ(inregistrare.octeti, 3);
        EXPECT_EQ(inregistrare.mtime, TimpModificare(instalare.Cale(0)));
    }
}

TEST(ConstruiestePlan, PoliticaInstalare) {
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
        // The length differs from the expected 5 bytes, so for "sincron" the size alone is enough
        // to reject it, while "instalare" accepts whatever file is there.
        if (caz.pe == Pe::FisierDiferit) teste::ScrieFisier(instalare.Cale(0), "altceva, mai lung");
        // Writing a file below the entry's path turns that path into a folder, which must not
        // count as an installed file under either policy.
        if (caz.pe == Pe::Dosar) teste::ScrieFisier(instalare.Cale(0) + "/x", "12345");
        // VerificaRapid on the entry and the full check must reach the same verdict in each row.
        EXPECT_EQ(VerificaRapid(instalare.dosar.Cale(), instalare.manifest.fisiere[0]), caz.laZi);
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
        // The parent exists, so the query fails because of the name itself and not because a
        // folder is missing.
        fs::create_directory(CaleDinUtf8(instalare.dosar.Fisier("root")));
        EXPECT_FALSE(VerificaRapid(instalare.dosar.Cale(), instalare.manifest.fisiere[0]));
        EXPECT_EQ(instalare.Construieste(false, false).fisiere.size(), 1u);
    }
}

TEST(ConstruiestePlan, ProgresInainteaIntrariiRaportate) {
    Instalare instalare;
    for (std::size_t i = 0; i < 130; ++i) {
        instalare.Adauga(Intrare("pack/f" + std::to_string(i), Instalare::Continut(i)), Instalare::Continut(i));
    }
    // The callback installs the reported entry: it is then found up to date, so the report
    // came before the entry was examined.
    std::vector<Progres> rapoarte;
    // Called directly because the callback has to write files, unlike the one in Construieste,
    // which only collects reports.
    const Plan plan = ConstruiestePlan(instalare.dosar.Cale(), instalare.manifest.fisiere, instalare.manifest,
                                       instalare.stare, false, false, [&](const Progres& progres) {
                                           rapoarte.push_back(progres);
                                           // fisierCurent counts from 1 and the entries from 0.
                                           instalare.Scrie(static_cast<std::size_t>(progres.fisierCurent - 1));
                                       });
    ASSERT_EQ(rapoarte.size(), 4u);
    // Reports come at the first entry, at each multiple of 64 and at the last entry.
    const int pozitii[] = {1, 64, 128, 130};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(rapoarte[k].faza, "verificare");
        EXPECT_EQ(rapoarte[k].fisierCurent, pozitii[k]);
        EXPECT_EQ(rapoarte[k].element, "pack/f" + std::to_string(pozitii[k] - 1));
        EXPECT_EQ(rapoarte[k].fisiereTotal, 130);
        EXPECT_EQ(rapoarte[k].octetiFacuti, 0);
        EXPECT_EQ(rapoarte[k].octetiTotal, 0);
        EXPECT_EQ(rapoarte[k].viteza, 0.0);
    }
    // The four reported entries were installed by the callback just in time, leaving 130 - 4.
    EXPECT_EQ(plan.fisiere.size(), 126u);
    EXPECT_EQ(plan.octetiTotal, 126 * 6);
}

TEST(ConstruiestePlan, SelectieGoala) {
    for (const bool permiteRapid : {true, false}) {
        Instalare instalare;
        const Plan plan = instalare.Construieste(permiteRapid, false);
        EXPECT_TRUE(plan.fisiere.empty());
        EXPECT_EQ(plan.octetiTotal, 0);
        EXPECT_TRUE(instalare.rapoarte.empty());
    }
}

// Lower priority numbers go first, then smaller sizes, then paths. pack/a is the smallest file but
// comes last for its priority 2, and lib/B precedes lib/c at 20 bytes each because 'B' is the
// lower byte.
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
        // The planned size is the manifest's figure; nothing is on disk, so the content does not
        // matter.
        intrare.octeti = date.octeti;
        intrare.prioritate = date.prioritate;
        instalare.Adauga(intrare, "");
    }
    const Plan plan = instalare.Construieste(false, false);
    EXPECT_EQ(Cai(plan.fisiere),
              (std::vector<std::string>{"override/index.txt", "lib/B", "lib/c", "lib/b", "pack/a"}));
    EXPECT_EQ(plan.octetiTotal, 1450);
}

// Equal size and priority leave the path to decide. A prefix sorts first, byte 0xC8 sorts after
// 'z' although it would be negative as a signed char, and upper case is not folded, so "Z"
// precedes "a".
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
        // Checking the reverse as well shows a strict order, which sorting needs.
        EXPECT_FALSE(OrdineDescarcare(b, a)) << caz.a << " " << caz.b;
    }
}

}  // namespace
}  // namespace lansator
