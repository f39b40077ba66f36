/*
 * Pins down how manifest text becomes a Manifest and which paths an entry may name. Bad syntax and
 * most wrong types fail the whole parse with a message that starts with "manifest ilizibil: ",
 * while an incomplete entry or an unsafe path costs only that entry. Document and Element build a
 * valid text, so a test can change one detail and look at its effect. The tests share only
 * constants and can run in any order.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "manifest/Manifest.h"

namespace lansator {
namespace {

const std::string kBaza = "https://update.example/date";
// 64 characters, the one length accepted for an entry's digest: 63 or 65 gets the entry dropped.
const std::string kDigest(64, 'a');

// Takes elements already joined by commas. An element that does not parse spoils the whole
// document.
std::string Document(const std::string& fisiere) {
    return R"({"versiune": "1.0.7", "fisiere": [)" + fisiere + "]}";
}

// extra lands inside the object right after the digest, so it must begin with a comma, as in ,
// "profil": "x". The path is pasted in without JSON escaping, so a quote or backslash in it would
// change the document.
std::string Element(const std::string& cale, const std::string& extra = "") {
    return R"({"cale": ")" + cale + R"(", "octeti": 3, "sha256": ")" + kDigest + "\"" + extra + "}";
}

TEST(ParseazaManifest, TextGolEsteIlizibilCuMesajulBibliotecii) {
    std::string asteptat;
    try {
        // The expected message is taken from the library's own exception, so a change in its
        // wording does not break the test.
        const nlohmann::json gol = nlohmann::json::parse("");
        asteptat = gol.dump();
    } catch (const std::exception& e) {
        asteptat = std::string("manifest ilizibil: ") + e.what();
    }
    Manifest manifest;
    // A marker: on a syntax error the caller's manifest stays as it was, unlike when only the file
    // list is missing.
    manifest.versiune = "neatins";
    std::string eroare;
    EXPECT_FALSE(ParseazaManifest("", kBaza, manifest, eroare));
    EXPECT_EQ(eroare, asteptat);
    EXPECT_EQ(manifest.versiune, "neatins");
}

TEST(ParseazaManifest, SintaxaSiTipuriGresiteSuntIlizibile) {
    // Each text breaks one rule. Numbers are not read from strings, so "3" as a size fails the
    // document instead of dropping the entry.
    const char* const cazuri[] = {
        "{\"fisiere\": []} x",            // trailing garbage
        "{\"fisiere\": [] /* c */}",      // comments are a syntax error
        "[1, 2]",                         // top level not an object
        "{\"versiune\": 7, \"fisiere\": []}",
        "{\"total_octeti\": true, \"fisiere\": []}",  // a boolean is a type error for 64-bit fields
        "{\"fisiere\": [{\"cale\": \"a\", \"octeti\": \"3\", \"sha256\": \"\"}]}",
        "{\"fisiere\": [{\"cale\": \"../a\", \"profil\": 4}]}",  // type error even in a dropped entry
    };
    for (const char* text : cazuri) {
        Manifest manifest;
        std::string eroare;
        EXPECT_FALSE(ParseazaManifest(text, kBaza, manifest, eroare)) << text;
        EXPECT_EQ(eroare.rfind("manifest ilizibil: ", 0), 0u) << text << " -> " << eroare;
    }
}

TEST(ParseazaManifest, FaraListaDeFisiere) {
    // The second text has the key, but as an object. That counts as a missing list, not as a type
    // error.
    for (const char* text : {"{\"versiune\": \"7\", \"total_octeti\": 9}", "{\"fisiere\": {}}"}) {
        Manifest manifest;
        // Two stale entries, to show that the list is emptied even though the call fails.
        manifest.fisiere.resize(2);
        std::string eroare;
        EXPECT_FALSE(ParseazaManifest(text, kBaza, manifest, eroare)) << text;
        EXPECT_EQ(eroare, "manifestul nu contine \"fisiere\"");
        EXPECT_TRUE(manifest.fisiere.empty());
    }
    Manifest manifest;
    std::string eroare;
    // Same failure again, now for the fields beside the list: version and total are filled in
    // although the call returns false, so a caller must go by the result and not by the fields.
    ParseazaManifest("{\"versiune\": \"7\", \"total_octeti\": 9}", kBaza, manifest, eroare);
    EXPECT_EQ(manifest.versiune, "7");
    EXPECT_EQ(manifest.total_octeti, 9);
}

TEST(ParseazaManifest, ListaGoalaEsteValida) {
    Manifest manifest;
    // Success does not clear eroare, so callers cannot use an empty message as the sign of
    // success.
    std::string eroare = "neatins";
    ASSERT_TRUE(ParseazaManifest("{\"fisiere\": []}", kBaza, manifest, eroare));
    EXPECT_EQ(manifest.versiune, "");
    EXPECT_EQ(manifest.versiune_apk_minima, 0);
    EXPECT_TRUE(manifest.fisiere.empty());
    EXPECT_EQ(eroare, "neatins");
}

TEST(ParseazaManifest, ValoriImpliciteSiUrlDerivat) {
    Manifest manifest;
    std::string eroare;
    // The base ends in a slash here, and the derived address must still have just one before lib.
    ASSERT_TRUE(ParseazaManifest(Document(Element("lib/a.dll")), kBaza + "/", manifest, eroare));
    ASSERT_EQ(manifest.fisiere.size(), 1u);
    const IntrareManifest& intrare = manifest.fisiere[0];
    EXPECT_EQ(intrare.cale, "lib/a.dll");
    EXPECT_EQ(intrare.url, kBaza + "/lib/a.dll");
    // The entry names no profile or policy, so these are the defaults. The priority of 1 comes
    // from the lib/ prefix; a path such as pack/a.bin gets 2.
    EXPECT_EQ(intrare.profil, "comun");
    EXPECT_EQ(intrare.politica, "sincron");
    EXPECT_EQ(intrare.octeti, 3);
    EXPECT_EQ(intrare.prioritate, 1);
    EXPECT_EQ(manifest.versiune, "1.0.7");
}

TEST(ParseazaManifest, UrlDinDocumentSauDerivat) {
    struct Caz {
        const char* baza;
        const char* extra;
        const char* url;
    };
    // All slashes at the end of the base are dropped before the path is joined. An empty, numeric
    // or null url falls back to the derived one, where a wrong type in profil would fail the
    // document. A given url is taken as it stands, space included.
    const Caz cazuri[] = {
        {"https://h/date", "", "https://h/date/lib/a.dll"},
        {"https://h/date///", "", "https://h/date/lib/a.dll"},
        {"https://h/date", R"(, "url": "")", "https://h/date/lib/a.dll"},
        {"https://h/date", R"(, "url": 5)", "https://h/date/lib/a.dll"},
        {"https://h/date", R"(, "url": null)", "https://h/date/lib/a.dll"},
        {"https://h/date", R"(, "url": "http://alt/x y")", "http://alt/x y"},
    };
    for (const Caz& caz : cazuri) {
        Manifest manifest;
        std::string eroare;
        ASSERT_TRUE(ParseazaManifest(Document(Element("lib/a.dll", caz.extra)), caz.baza, manifest, eroare))
            << eroare;
        ASSERT_EQ(manifest.fisiere.size(), 1u);
        EXPECT_EQ(manifest.fisiere[0].url, caz.url) << caz.extra;
    }
}

TEST(ParseazaManifest, ProfilSiPoliticaDinDocument) {
    Manifest manifest;
    std::string eroare;
    ASSERT_TRUE(ParseazaManifest(Document(Element("a", R"(, "profil": "mobil", "politica": "instalare")")), kBaza,
                                 manifest, eroare));
    ASSERT_EQ(manifest.fisiere.size(), 1u);
    EXPECT_EQ(manifest.fisiere[0].profil, "mobil");
    EXPECT_EQ(manifest.fisiere[0].politica, "instalare");
}

TEST(ParseazaManifest, ConversiaNumerelor) {
    const std::string d = kDigest;
    // Each row pairs a document with "size/minimum version". Fractions are cut, not rounded (12.9
    // gives 12, 3.7 gives 3), and true and false become 1 and 0 in versiune_apk_minima, though a
    // boolean total_octeti is refused. 5000000000 does not fit in 32 bits, and a size of 0 is
    // valid.
    const std::string cazuri[][2] = {
        {R"({"versiune_apk_minima": true, "fisiere": [{"cale": "a", "octeti": 12.9, "sha256": ")" + d + R"("}]})",
         "12/1"},
        {R"({"versiune_apk_minima": 3.7, "fisiere": [{"cale": "a", "octeti": 0, "sha256": ")" + d + R"("}]})",
         "0/3"},
        {R"({"versiune_apk_minima": false, "fisiere": [{"cale": "a", "octeti": 5000000000, "sha256": ")" + d +
             R"("}]})",
         "5000000000/0"},
    };
    for (const auto& caz : cazuri) {
        Manifest manifest;
        std::string eroare;
        ASSERT_TRUE(ParseazaManifest(caz[0], kBaza, manifest, eroare)) << eroare;
        ASSERT_EQ(manifest.fisiere.size(), 1u);
        EXPECT_EQ(std::to_string(manifest.fisiere[0].octeti) + "/" + std::to_string(manifest.versiune_apk_minima),
                  caz[1]);
    }
}

TEST(ParseazaManifest, IntrariIncompleteSauNesigureSuntOmise) {
    const std::string d = kDigest;
    // Elements that are not objects are skipped without an error. The entries after them each lack
    // or break one thing, and only the last is whole, so one result proves that every other was
    // dropped.
    const std::string elemente =
        R"(1, "text", null, [], {"octeti": 3, "sha256": ")" + d + R"("},)" +   // no path
        R"({"cale": "a", "sha256": ")" + d + R"("},)" +                       // no size
        R"({"cale": "a", "octeti": -1, "sha256": ")" + d + R"("},)" +         // negative size
        R"({"cale": "a", "octeti": 1, "sha256": ")" + d.substr(1) + R"("},)" +  // 63 characters
        R"({"cale": "a", "octeti": 1, "sha256": ")" + d + "b" + R"("},)" +    // 65 characters
        R"({"cale": "a", "octeti": 1},)" + Element("../x") + "," + Element("pastrat");
    Manifest manifest;
    std::string eroare;
    ASSERT_TRUE(ParseazaManifest(Document(elemente), kBaza, manifest, eroare)) << eroare;
    ASSERT_EQ(manifest.fisiere.size(), 1u);
    EXPECT_EQ(manifest.fisiere[0].cale, "pastrat");
}

TEST(ParseazaManifest, DuplicateleRamanInOrdine) {
    Manifest manifest;
    std::string eroare;
    ASSERT_TRUE(ParseazaManifest(Document(Element("a", R"(, "profil": "x")") + "," + Element("a")), kBaza, manifest,
                                 eroare));
    // Two entries with the same path are neither merged nor refused. The profile tells them apart
    // and shows that document order is kept.
    ASSERT_EQ(manifest.fisiere.size(), 2u);
    EXPECT_EQ(manifest.fisiere[0].profil, "x");
    EXPECT_EQ(manifest.fisiere[1].profil, "comun");
}

TEST(EsteCaleSigura, Reguli) {
    // The path with a zero byte needs its length of 3 spelled out, or the string would end at "a"
    // and be a valid path. Dots matter only as a whole segment: "a/.." is refused, "a/..b" is
    // fine. The launcher's own file names are refused in any case, but only at the top level.
    const std::pair<std::string, bool> cazuri[] = {
        {"", false},
        {"/a", false},
        {"a\\b", false},
        {std::string("a\0b", 3), false},
        {"X:/a", false},
        {"a:b", false},
        {"..", false},
        {"../a", false},
        {"a/../b", false},
        {"a/..", false},
        {"a/", false},
        {"stare_descarcare.json", false},
        {"STARE_DESCARCARE.JSON", false},
        {"stare_descarcare.jurnal", false},
        {"Lansator.Blocare", false},
        {"Stare_Descarcare.Jurnal", false},
        // "." and empty segments name a file that another path names too.
        {"a/./b", false},
        {".", false},
        {"./a", false},
        {"a/.", false},
        {"a//b", false},
        {"//a", false},
        {"..a", true},
        {"a/..b", true},
        {".a/b.", true},
        {"a/.b", true},
        {"x/stare_descarcare.json", true},
        {"x/stare_descarcare.jurnal", true},
        {"A.txt", true},
    };
    for (const auto& [cale, asteptat] : cazuri) {
        EXPECT_EQ(EsteCaleSigura(cale), asteptat) << cale;
    }
}

TEST(ParseazaManifest, Prioritate) {
    // Only override/index.txt gets 0 here; the known folders and Tavorin2.exe get 1, the rest 2.
    // The match is case-sensitive, unlike the reserved names in EsteCaleSigura: "Lib/x.dll" falls
    // to 2.
    const std::pair<const char*, int> cazuri[] = {
        {"override/index.txt", 0}, {"override/a.txt", 1}, {"uiscript_mobile/x", 1}, {"locale/ro/a.txt", 1},
        {"locales/x", 1},          {"root/x", 1},         {"uiscript/x", 1},        {"lib/x", 1},
        {"Tavorin2.exe", 1},       {"pack/a.bin", 2},     {"Lib/x.dll", 2},         {"Override/index.txt", 2},
    };
    for (const auto& [cale, prioritate] : cazuri) {
        Manifest manifest;
        std::string eroare;
        ASSERT_TRUE(ParseazaManifest(Document(Element(cale)), kBaza, manifest, eroare));
        ASSERT_EQ(manifest.fisiere.size(), 1u);
        EXPECT_EQ(manifest.fisiere[0].prioritate, prioritate) << cale;
    }
}

// A block map needs both keys and a safe path; anything else leaves the entry without one.
TEST(ParseazaManifest, HartaDeBlocuri) {
    // Made of b's while the entry's own digest is made of a's, so mixing up the two would show.
    const std::string digest(64, 'b');
    // Ends inside an open string: each row goes on with the path and closes the quote itself.
    const std::string cheie = R"(, "harta_blocuri": ")";
    const struct {
        std::string extra;
        // Expected map address, joined to the base like a file's; "" means no map.
        std::string url;
    } cazuri[] = {
        {cheie + R"(blocuri/x.map", "sha256_harta": ")" + digest + "\"", kBaza + "/blocuri/x.map"},
        {cheie + R"(blocuri/x.map")", ""},
        {R"(, "sha256_harta": ")" + digest + "\"", ""},
        {cheie + R"(../x.map", "sha256_harta": ")" + digest + "\"", ""},
        {cheie + R"(blocuri/x.map", "sha256_harta": "abc")", ""},
        {R"(, "harta_blocuri": 5, "sha256_harta": ")" + digest + "\"", ""},
        {cheie + R"(blocuri/x.map", "sha256_harta": null)", ""},
    };
    for (const auto& caz : cazuri) {
        Manifest manifest;
        std::string eroare;
        // A wrong type in the map's keys does not fail the document: 5 or null only leaves the map
        // out.
        ASSERT_TRUE(ParseazaManifest(Document(Element("pack/a.bin", caz.extra)), kBaza, manifest, eroare)) << caz.extra;
        ASSERT_EQ(manifest.fisiere.size(), 1u) << caz.extra;
        EXPECT_EQ(manifest.fisiere[0].urlHarta, caz.url) << caz.extra;
        // Address and digest are set together or both left empty, so a map never comes without the
        // digest to check it.
        EXPECT_EQ(manifest.fisiere[0].sha256Harta, caz.url.empty() ? "" : digest) << caz.extra;
    }
}

}  // namespace
}  // namespace lansator
