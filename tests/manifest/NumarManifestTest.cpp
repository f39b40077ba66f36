/*
 * Checks the serial that keeps an older manifest from taking the place of a newer one.
 * ParseazaManifest reads it, AcceptaNumarulManifestului weighs it against what the state holds for
 * the update host and, if it accepts, writes the new record into that state. SalveazaStare and
 * IncarcaStare then carry the records through the state file. Acceptance changes the state passed
 * in, so where a test makes several calls, each depends on those before it.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "manifest/Manifest.h"
#include "manifest/NumarManifest.h"
#include "sha256/Sha256.h"
#include "stare/StareLocala.h"

namespace lansator {
namespace {

TEST(NumarManifest, DinDocument) {
    // A missing serial reads as 0, while a string or boolean fails the document. 9007199254740993
    // is 2^53 + 1, which a double cannot hold, so it comes back exact only if it stays an integer
    // all the way.
    const struct {
        const char* text;
        bool citit;
        std::int64_t numar;
    } cazuri[] = {
        {R"({"fisiere": []})", true, 0},
        {R"({"numar": 7, "fisiere": []})", true, 7},
        {R"({"numar": 9007199254740993, "fisiere": []})", true, 9007199254740993LL},
        {R"({"numar": "7", "fisiere": []})", false, 0},
        {R"({"numar": true, "fisiere": []})", false, 0},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.text);
        Manifest manifest;
        std::string eroare;
        EXPECT_EQ(ParseazaManifest(caz.text, "https://h/date", manifest, eroare), caz.citit);
        if (caz.citit) {
            EXPECT_EQ(manifest.numar, caz.numar);
        } else {
            EXPECT_EQ(eroare.rfind("manifest ilizibil: ", 0), 0u) << eroare;
        }
    }
}

constexpr const char* kProductie = "update.example";
constexpr const char* kTestare = "test.update.example";

std::string Sha256Text(const std::string& text) {
    // A new hash object for each text, so nothing carries over from one digest to the next.
    Sha256 hash;
    hash.Actualizeaza(text.data(), text.size());
    return hash.HexFinal();
}

TEST(NumarManifest, UnManifestMaiVechiSauAltulSubAcelasiNumarEsteRefuzat) {
    const std::string text = R"({"numar": 5, "fisiere": []})";
    const std::string digest = Sha256Text(text);
    const std::string altDigest = Sha256Text("alt manifest");
    std::string digestMare = digest;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can have.
    for (char& c : digestMare) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const char* const kMaiVechi = "manifest mai vechi decat cel instalat";
    const char* const kDiferit = "manifest diferit sub acelasi numar";
    // The digest matters only when the serials are equal and above 0: 5 against 5 with another
    // digest is refused, 0 against 0 is accepted. A lower serial is refused whatever its digest,
    // and a record without a digest accepts any text under its serial.
    const struct {
        const char* nume;
        std::int64_t vechi;             // numar_manifest of a state from before hosts were kept
        std::int64_t inregistrat;       // this host's record; -1: none
        std::string sha256Inregistrat;  // its digest ("" in a record without one)
        // The serial received. 5 comes with the text whose digest the table uses; other serials
        // get a text of their own.
        std::int64_t primit;
        const char* eroare;  // null: accepted
    } cazuri[] = {
        {"nimic vazut, fara numar", 0, -1, "", 0, nullptr},
        {"primul numar", 0, -1, "", 1, nullptr},
        {"numar mai mare", 0, 4, digest, 5, nullptr},
        {"acelasi numar, acelasi manifest", 0, 5, digest, 5, nullptr},
        {"acelasi numar, alt manifest", 0, 5, altDigest, 5, kDiferit},
        {"acelasi numar, inregistrare fara digest", 0, 5, "", 5, nullptr},
        {"digest inregistrat cu majuscule", 0, 5, digestMare, 5, nullptr},
        {"numar mai mic", 0, 6, digest, 5, kMaiVechi},
        {"fara numar dupa unul vazut", 0, 4, digest, 0, kMaiVechi},
        {"fara numar, alt manifest fara numar", 0, 0, altDigest, 0, nullptr},
        // A state from before hosts were kept binds a host without a record of its own...
        {"stare veche, mai mic", 6, -1, "", 5, kMaiVechi},
        {"stare veche, egal", 5, -1, "", 5, nullptr},
        // ...but not one that has its own record.
        {"stare veche sub inregistrarea gazdei", 9, 4, digest, 5, nullptr},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        StareLocala stare;
        stare.numarManifest = caz.vechi;
        // -1 leaves the host with no record at all, which is not the same as a record with serial
        // 0: only a host without a record is held to the old numarManifest.
        if (caz.inregistrat >= 0) stare.numerePeGazda[kProductie] = NumarAcceptat{caz.inregistrat, caz.sha256Inregistrat};
        const StareLocala inainte = stare;
        Manifest manifest;
        manifest.numar = caz.primit;
        const std::string primit = caz.primit == 5 ? text : "manifest " + std::to_string(caz.primit);
        // The raw text goes in beside the parsed manifest because the recorded digest is that of
        // the text; here the manifest carries only the serial.
        const AcceptareNumar rezultat = AcceptaNumarulManifestului(manifest, primit, kProductie, stare);
        EXPECT_EQ(rezultat.acceptat, caz.eroare == nullptr);
        EXPECT_EQ(TextDetaliu(rezultat.eroare), caz.eroare == nullptr ? "" : caz.eroare);
        EXPECT_EQ(rezultat.nota, "");
        // The old single serial stays as it was, accepted or not; progress goes into the host's
        // record.
        EXPECT_EQ(stare.numarManifest, caz.vechi);
        if (caz.eroare != nullptr) {
            // A refusal must not add a record. The size is compared because looking the host up
            // with [] would itself insert one.
            EXPECT_EQ(stare.numerePeGazda.size(), inainte.numerePeGazda.size());
            EXPECT_EQ(stare.numarRulare, 0);
            continue;
        }
        // Counted before the [] lookups below, which would create an empty record and hide that
        // none was written.
        ASSERT_EQ(stare.numerePeGazda.count(kProductie), 1u);
        EXPECT_EQ(stare.numerePeGazda[kProductie].numar, caz.primit);
        // The record always takes the digest of the text just accepted, which also fills in a
        // record that had none.
        EXPECT_EQ(stare.numerePeGazda[kProductie].sha256, Sha256Text(primit));
        EXPECT_EQ(stare.numarRulare, caz.primit);
    }
}

TEST(NumarManifest, FiecareGazdaAreNumereleEi) {
    StareLocala stare;
    Manifest productie;
    productie.numar = 12;
    ASSERT_TRUE(AcceptaNumarulManifestului(productie, "productie 12", kProductie, stare).acceptat);

    // A staging host counts from its own start: accepted, and the log says why.
    Manifest testare;
    testare.numar = 3;
    const AcceptareNumar peTestare = AcceptaNumarulManifestului(testare, "testare 3", kTestare, stare);
    ASSERT_TRUE(peTestare.acceptat) << peTestare.eroare;
    // Production's 12 does not block staging's 3, but the note names both hosts so that the lower
    // number can be explained.
    EXPECT_EQ(peTestare.nota, "numarul 3 de la test.update.example e sub 12 de la update.example: numerele "
                              "manifestelor se tin pentru fiecare gazda de actualizare");

    // Staging going far above does not raise production's serial, nor lower it.
    testare.numar = 40;
    EXPECT_TRUE(AcceptaNumarulManifestului(testare, "testare 40", kTestare, stare).acceptat);
    // Read after staging reached 40, to show that the two records do not touch each other.
    EXPECT_EQ(stare.numerePeGazda[kProductie].numar, 12);
    productie.numar = 13;
    const AcceptareNumar inapoi = AcceptaNumarulManifestului(productie, "productie 13", kProductie, stare);
    EXPECT_TRUE(inapoi.acceptat);
    // 13 is above production's own 12 and so accepted, yet below staging's 40, which is worth a
    // note again.
    EXPECT_NE(inapoi.nota.find("numarul 13 de la update.example e sub 40 de la test.update.example"), std::string::npos);
    productie.numar = 11;
    // Production's record rose to 13 in the call before, so 11 is now too old; staging's 40 plays
    // no part.
    EXPECT_EQ(TextDetaliu(AcceptaNumarulManifestului(productie, "productie 11", kProductie, stare).eroare),
              "manifest mai vechi decat cel instalat");
}

TEST(NumarManifest, GazdaDinUrlulDeBaza) {
    // The result is the key of the records, so spellings of one address must agree: letters are
    // lowered and the scheme's default port (443 for https, 80 for http) is dropped. Any other
    // port stays and makes a separate host. A scheme such as ftp gives an empty name.
    const struct {
        const char* url;
        const char* gazda;
    } cazuri[] = {
        {"https://Update.Example/date", "update.example"},
        {"https://update.example:443/date", "update.example"},
        {"http://update.example:80/date", "update.example"},
        {"https://update.example:8443/date", "update.example:8443"},
        {"http://127.0.0.1:18080/date", "127.0.0.1:18080"},
        {"ftp://update.example/date", ""},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.url);
        EXPECT_EQ(GazdaNumarului(caz.url), caz.gazda);
    }
}

TEST(NumarManifest, InregistrarilePeGazdaInStareaLocala) {
    teste::DosarTemporar dosar;
    const std::string cale = dosar.Fisier("stare_descarcare.json");
    StareLocala stare;
    stare.versiune = "3";
    stare.complet = true;
    stare.numarComplet = 12;
    stare.numarRulare = 99;  // not saved
    stare.numerePeGazda["update.example"] = NumarAcceptat{12, std::string(64, 'a')};
    stare.numerePeGazda["test:8443"] = NumarAcceptat{3, ""};
    std::string eroare;
    ASSERT_TRUE(SalveazaStare(teste::DiscSimplu(), dosar.Cale(), stare, eroare)) << eroare;
    // The whole text is compared, so keys, their order and the indent are fixed. "test:8443" comes
    // first because the keys are sorted, although it was added second. The old numar_manifest is
    // left out while it is 0.
    EXPECT_EQ(teste::CitesteFisier(cale),
              "{\n \"complet\": true,\n \"fisiere\": [],\n \"numar_complet\": 12,\n \"numere_manifest\": {\n"
              "  \"test:8443\": {\n   \"numar\": 3,\n   \"sha256\": \"\"\n  },\n  \"update.example\": {\n   "
              "\"numar\": 12,\n   \"sha256\": \"" + std::string(64, 'a') + "\"\n  }\n },\n \"versiune\": \"3\"\n}");
    StareLocala citita;
    IncarcaStare(teste::DiscSimplu(), dosar.Cale(), citita);
    EXPECT_EQ(citita.numarComplet, 12);
    // 99 was set before saving, so the 0 shows that the serial of this run does not reach the next
    // one.
    EXPECT_EQ(citita.numarRulare, 0);
    ASSERT_EQ(citita.numerePeGazda.size(), 2u);
    EXPECT_EQ(citita.numerePeGazda["update.example"].numar, 12);
    EXPECT_EQ(citita.numerePeGazda["update.example"].sha256, std::string(64, 'a'));
    EXPECT_EQ(citita.numerePeGazda["test:8443"].numar, 3);

    // Records of the wrong shape make a damaged state, like any other key.
    for (const char* numere : {R"([1, 2])", R"({"h": 3})", R"({"h": {"sha256": ""}})", R"({"h": {"numar": "3"}})"}) {
        SCOPED_TRACE(numere);
        teste::ScrieFisier(cale, std::string(R"({"complet": true, "fisiere": [], "numere_manifest": )") + numere +
                                     R"(, "versiune": "3"})");
        // citita still holds the two good records from above. A damaged file must clear them and
        // also drop "complet", although the file itself says true.
        IncarcaStare(teste::DiscSimplu(), dosar.Cale(), citita);
        EXPECT_FALSE(citita.complet);
        EXPECT_TRUE(citita.numerePeGazda.empty());
    }
}

TEST(NumarManifest, PastratInStareaLocala) {
    teste::DosarTemporar dosar;
    const std::string cale = dosar.Fisier("stare_descarcare.json");
    // Written before serials existed: read as 0, everything else kept.
    teste::ScrieFisier(cale, R"({"complet": true, "fisiere": [], "versiune": "3"})");
    StareLocala stare;
    IncarcaStare(teste::DiscSimplu(), dosar.Cale(), stare);
    // A missing serial is not damage, or an existing installation would lose its "complet" mark.
    EXPECT_EQ(stare.numarManifest, 0);
    EXPECT_TRUE(stare.complet);
    EXPECT_EQ(stare.versiune, "3");

    stare.numarManifest = 12;
    std::string eroare;
    ASSERT_TRUE(SalveazaStare(teste::DiscSimplu(), dosar.Cale(), stare, eroare)) << eroare;
    // Empty host records and a numarComplet of 0 add no keys, so an old state gains only the
    // serial that was set.
    EXPECT_EQ(teste::CitesteFisier(cale),
              "{\n \"complet\": true,\n \"fisiere\": [],\n \"numar_manifest\": 12,\n \"versiune\": \"3\"\n}");
    StareLocala citita;
    IncarcaStare(teste::DiscSimplu(), dosar.Cale(), citita);
    EXPECT_EQ(citita.numarManifest, 12);

    // A serial of the wrong type is a damaged state, like any other key.
    teste::ScrieFisier(cale, R"({"complet": true, "fisiere": [], "numar_manifest": "12", "versiune": "3"})");
    IncarcaStare(teste::DiscSimplu(), dosar.Cale(), citita);
    // The object held 12 and complete from the load before, so both values here show a reset, not
    // fields left alone.
    EXPECT_EQ(citita.numarManifest, 0);
    EXPECT_FALSE(citita.complet);
}

}  // namespace
}  // namespace lansator
