/*
 * Runs PregatesteLansatorNou against scripted HTTP answers and checks what is left beside the
 * launcher. The fixture writes an old launcher into a temporary folder, builds a manifest around
 * the new one and reports whether the launcher stage was announced. A table then varies the
 * manifest entry and the answer, and compares the stage, the number of requests and the files
 * Lansator.exe.new, .sha256 and .tmp.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/HttpScriptat.h"
#include "rulare/LansatorNou.h"
#include "sha256/Sha256.h"

namespace lansator::teste {
namespace {

// Changes ASCII letters only, whatever the locale: "ab3f" becomes "AB3F". The cases use it to show
// that a digest matches in either letter case.
std::string LaMajuscule(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

RaspunsScriptat Raspuns(int cod, std::string corp) {
    RaspunsScriptat raspuns;
    raspuns.cod = cod;
    raspuns.corp = std::move(corp);
    return raspuns;
}

RaspunsScriptat TransportEsuat() {
    RaspunsScriptat raspuns;
    raspuns.rupeDupa = 0;
    return raspuns;
}

class PregatesteLansatorNouTest : public ::testing::Test {
protected:
    void SetUp() override { ScrieFisier(caleLansator_, "lansatorul vechi"); }

    // Returns the stages reported: DescarcareLansator when a download was needed.
    bool Pregateste(const Manifest& manifest, IHttp& http, const std::string& caleLansator) {
        bool etapa5 = false;
        ControlRulare control;
        PregatesteLansatorNou(
            teste::DiscSimplu(), manifest, http, dosar_.Cale(), caleLansator, control, [&etapa5] { etapa5 = true; },
            [](int) { return true; }, JurnalNul());
        return etapa5;
    }

    Manifest ManifestCu(const std::string& cale, const std::string& sha256) {
        Manifest manifest;
        // The decoy stands first and has no URL, so a search by digest or by position would pick
        // the wrong entry; only the path tells the two apart.
        IntrareManifest joc;
        joc.cale = "Tavorin2.exe";
        joc.sha256 = Sha256Text(nou_);  // a decoy with the new launcher's digest
        joc.octeti = static_cast<std::int64_t>(nou_.size());
        manifest.fisiere.push_back(joc);
        IntrareManifest lansator;
        lansator.cale = cale;
        lansator.sha256 = sha256;
        lansator.octeti = static_cast<std::int64_t>(nou_.size());
        lansator.url = kUrl;
        manifest.fisiere.push_back(lansator);
        return manifest;
    }

    static constexpr const char* kUrl = "http://127.0.0.1/date/Lansator.exe";
    // Must stay above caleLansator_, whose initializer calls it: members are built in the order
    // they are declared.
    DosarTemporar dosar_;
    const std::string caleLansator_ = dosar_.Fisier("Lansator.exe");
    const std::string nou_ = std::string(40000, 'L') + "lansatorul nou";
};

// The manifest naming the digest is signed: the digest alone decides. Lansator.exe.new only ever
// holds a complete, verified launcher, its digest recorded beside it; a failed download leaves
// whatever was there, and at most a side file that is a prefix of the new launcher (resumed by
// the next run).
TEST_F(PregatesteLansatorNouTest, PastreazaDoarUnLansatorDiferitCuDigestulManifestului) {
    struct Caz {
        const char* nume;
        std::string cale, sha256;
        RaspunsScriptat lansator;
        std::size_t cereri;  // with the engine's retries after a transport failure
        bool etapa5, pastrat;
        bool dejaPregatit = false;  // .new already holds the launcher, with its digest recorded
    };
    const std::string digest = Sha256Text(nou_);
    // A body of the right size with a wrong digest is asked for once, while a wrong size, a 404 or
    // a broken transport is tried three times. The first two cases expect no request: one names
    // the digest of the launcher already on disk, the other has a path that differs in case.
    const Caz cazuri[] = {
        {"acelasi lansator, digest cu majuscule", "Lansator.exe", LaMajuscule(Sha256Text("lansatorul vechi")),
         Raspuns(200, nou_), 0, false, false},
        {"intrare doar cu litere mici", "lansator.exe", digest, Raspuns(200, nou_), 0, false, false},
        {"lansator nou", "Lansator.exe", LaMajuscule(digest), Raspuns(200, nou_), 1, true, true},
        {"raspuns partial 206", "Lansator.exe", digest, Raspuns(206, nou_), 1, true, true},
        {"404 cu pagina de eroare", "Lansator.exe", digest, Raspuns(404, "<html>404</html>"), 3, true, false},
        {"digest gresit", "Lansator.exe", digest, Raspuns(200, std::string(nou_.size(), 'x')), 1, true, false},
        {"alt continut, alta marime", "Lansator.exe", digest, Raspuns(200, "alt continut"), 3, true, false},
        {"transport esuat", "Lansator.exe", digest, TransportEsuat(), 3, true, false},
        {"corp mai lung decat intrarea", "Lansator.exe", digest, Raspuns(200, nou_ + "x"), 3, true, false},
        {"corp mai scurt decat intrarea", "Lansator.exe", digest, Raspuns(200, nou_.substr(1)), 3, true, false},
        {"deja pregatit", "Lansator.exe", digest, Raspuns(200, nou_), 0, true, true, true},
    };
    const std::string caleNoua = dosar_.Fisier("Lansator.exe.new");
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        // All cases share the fixture's folder, so a digest or side file left by one case would
        // change what the next one finds.
        std::remove(dosar_.Fisier("Lansator.exe.new.sha256").c_str());
        std::remove(dosar_.Fisier("Lansator.exe.new.tmp").c_str());
        ScrieFisier(caleNoua, caz.dejaPregatit ? nou_ : "un .new mai vechi");
        if (caz.dejaPregatit) ScrieFisier(caleNoua + ".sha256", digest);
        HttpScriptat http;
        // One answer more than the three requests that the longest cases expect, so a surplus
        // request shows up in the count below.
        http.Programeaza(kUrl, std::vector<RaspunsScriptat>(4, caz.lansator));
        // The stage and the requests are checked apart: with a ready .new the stage is still
        // expected, though nothing is asked for.
        EXPECT_EQ(Pregateste(ManifestCu(caz.cale, caz.sha256), http, caleLansator_), caz.etapa5);
        ASSERT_EQ(http.Cereri().size(), caz.cereri);
        const std::string lateral = CitesteFisier(caleNoua + ".tmp");
        // An empty text passes, as comparing zero characters gives 0. The short body, left whole,
        // would fail: it lacks one 'L', so its byte 39999 is 'l' where the launcher has 'L'. The
        // long one would fail by its extra byte.
        EXPECT_EQ(nou_.compare(0, lateral.size(), lateral), 0) << "a side file holds a prefix of the launcher";
        if (caz.pastrat) {
            EXPECT_TRUE(CitesteFisier(caleNoua) == nou_);
            EXPECT_EQ(CitesteFisier(caleNoua + ".sha256"), digest);
        } else {
            EXPECT_EQ(CitesteFisier(caleNoua), "un .new mai vechi");
            EXPECT_FALSE(ExistaFisier(caleNoua + ".sha256"));
        }
    }
}

// The manifest entry and the served body are both good, so only the missing launcher file can
// account for the absence of requests.
TEST_F(PregatesteLansatorNouTest, UnLansatorIlizibilNuCereNimic) {
    HttpScriptat http;
    http.Serveste(kUrl, nou_);
    EXPECT_FALSE(Pregateste(ManifestCu("Lansator.exe", Sha256Text(nou_)), http, dosar_.Fisier("lipseste.exe")));
    EXPECT_TRUE(http.Cereri().empty());
    EXPECT_FALSE(ExistaFisier(dosar_.Fisier("Lansator.exe.new")));
}

}  // namespace
}  // namespace lansator::teste
