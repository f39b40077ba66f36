// The status and news poll: which documents change the panels' state, and how.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ajutor/HttpScriptat.h"
#include "rulare/DocumenteServer.h"

namespace lansator {
namespace {

using teste::HttpScriptat;

// Every test starts from a state that looks as if an earlier poll had succeeded. A poll runs
// against a scripted HTTP host, and the result is read back as a snapshot, so a refused document
// shows up as the old values still in place.
class DocumenteServerTest : public ::testing::Test {
protected:
    void SetUp() override { Reia(true); }

    // What an earlier poll published, to tell "unchanged" from "replaced"; the news only when
    // cuNoutati.
    void Reia(bool cuNoutati) {
        // A new object rather than a reset one, so the "loaded" flags start over too. The seeded 5
        // players and channel VECHI appear in no expected result of an accepted document, which
        // keeps "unchanged" and "replaced" apart.
        stare_ = std::make_unique<StareLansator>();
        stare_->PublicaStarea(true, 5, {CanalServer{"VECHI", 0.5f}});
        if (cuNoutati) stare_->PublicaNoutatile({Stire{"d", "t", "x", "de", "te", "xe"}});
    }
    void Interogheaza(IHttp& http) { InterogheazaServerul(http, kBaza, *stare_); }
    InstantaneuStare Copie() const { return stare_->Instantaneu(); }
    static std::string Url(const char* nume) { return kBaza + "/" + nume; }

    static inline const std::string kBaza = "http://gazda/date";
    std::unique_ptr<StareLansator> stare_;
};

// Each field has its own prefix before the number, so swapped fields would be noticed: item 3 has
// titlu "t3", titlu_en "te3" and text_en "xe3".
std::string StireCompleta(int i) {
    const std::string n = std::to_string(i);
    return R"({"data":"d)" + n + R"(","titlu":"t)" + n + R"(","text":"x)" + n + R"(","data_en":"de)" + n +
           R"(","titlu_en":"te)" + n + R"(","text_en":"xe)" + n + R"("})";
}

// Channels count from 1, so CanaleMulte(40) lists CH1 to CH40, and the test expects the first ten
// to be kept.
std::string CanaleMulte(int numar) {
    std::string canale;
    for (int i = 1; i <= numar; ++i)
        canale += (i > 1 ? "," : "") + std::string(R"({"nume":"CH)") + std::to_string(i) + R"(","incarcare":0.1})";
    return R"({"online":true,"jucatori":3,"canale":[)" + canale + "]}";
}

// A valid document padded past the 256 KiB a small document may have.
std::string PreaMare(const std::string& document) {
    // Replaces the closing brace with one more member, so the document must be an object that
    // already has a member, or the comma would break it. The 270000 padding bytes alone exceed
    // 262144, so size is the sole reason to refuse it.
    return document.substr(0, document.size() - 1) + R"(,"umplutura":")" + std::string(270000, 'a') + "\"}";
}

// When schimbat is false the last three fields are not read; the test then checks the seeded
// values instead.
struct CazStare {
    const char* nume;
    std::optional<std::string> corp;  // nullopt: 404
    bool schimbat;
    std::uint8_t online;
    std::int32_t jucatori;
    std::vector<std::string> canale;  // "nume=incarcare"
};

// Absent keys take defaults, so "{}" means offline with 0 players, but a key of the wrong type
// refuses the whole document. Inside canale, an empty object becomes "Canal" with load 0 and the
// number 5 is skipped.
TEST_F(DocumenteServerTest, DocumentulDeStareSchimbaPanoulDoarCandEValid) {
    // C3 opens a two-byte UTF-8 sequence and 28 cannot continue it. The bytes sit in an ordinary
    // literal because a raw one would keep the escapes as text.
    const std::string invalidUtf8 = std::string(R"({"online":true,"jucatori":2,"canale":[{"nume":"CH)") + "\xC3\x28" + R"("}]})";
    const CazStare cazuri[] = {
        {"valid", R"({"online":true,"jucatori":37,"canale":[{"nume":"CH1","incarcare":0.2},{},5]})", true, 1, 37,
         {"CH1=0.2", "Canal=0"}},
        {"offline", R"({"online":false,"jucatori":0,"canale":[]})", true, 0, 0, {}},
        {"fara chei", "{}", true, 0, 0, {}},
        {"canale neintabel", R"({"online":true,"canale":{"nume":"CH1"}})", true, 1, 0, {}},
        {"prea multe canale", CanaleMulte(40), true, 1, 3,
         {"CH1=0.1", "CH2=0.1", "CH3=0.1", "CH4=0.1", "CH5=0.1", "CH6=0.1", "CH7=0.1", "CH8=0.1", "CH9=0.1", "CH10=0.1"}},
        {"tablou", "[]", false, 0, 0, {}},
        {"online numeric", R"({"online":1})", false, 0, 0, {}},
        {"nume numeric", R"({"online":true,"canale":[{"nume":7}]})", false, 0, 0, {}},
        {"nu e JSON", "<html>eroare</html>", false, 0, 0, {}},
        {"comentariu", "{/* x */ \"online\":true}", false, 0, 0, {}},
        {"peste 256 KiB", PreaMare(R"({"online":true,"jucatori":9})"), false, 0, 0, {}},
        {"UTF-8 invalid", invalidUtf8, false, 0, 0, {}},
        {"404", std::nullopt, false, 0, 0, {}},
        {"corp gol", std::string(), false, 0, 0, {}},
        {"null", "null", false, 0, 0, {}},
        {"incarcare text", R"({"online":true,"canale":[{"nume":"CH1","incarcare":"mare"}]})", false, 0, 0, {}},
        {"jucatori text", R"({"online":true,"jucatori":"37"})", false, 0, 0, {}},
        {"text dupa document", R"({"online":true} {"online":false})", false, 0, 0, {}},
        {"neinchis", R"({"online":true,"canale":[)", false, 0, 0, {}},
    };
    for (const CazStare& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        Reia(true);
        HttpScriptat http;
        if (caz.corp) http.Serveste(Url("stare.json"), *caz.corp);
        Interogheaza(http);
        const InstantaneuStare stare = Copie();
        // Already 1 from the seed: a refused document must not clear it.
        EXPECT_EQ(stare.stareIncarcata, 1);
        // Refusal is all or nothing: "incarcare text" carries a valid online value, yet the old
        // channel must remain.
        if (!caz.schimbat) {
            EXPECT_EQ(stare.serverOnline, 1);
            EXPECT_EQ(stare.jucatori, 5);
            ASSERT_EQ(stare.canale.size(), 1u);
            EXPECT_EQ(stare.canale[0].nume, "VECHI");
            continue;
        }
        EXPECT_EQ(stare.serverOnline, caz.online);
        EXPECT_EQ(stare.jucatori, caz.jucatori);
        std::vector<std::string> canale;
        for (const CanalServer& canal : stare.canale) {
            char incarcare[32];
            // %g prints six significant digits, which hides the binary rounding of 0.2 and gives
            // "0" for zero.
            std::snprintf(incarcare, sizeof incarcare, "%g", canal.incarcare);
            canale.push_back(canal.nume + "=" + incarcare);
        }
        EXPECT_EQ(canale, caz.canale);
    }
}

struct CazStiri {
    const char* nume;
    std::optional<std::string> corp;
    bool schimbat;
    std::vector<std::string> titluri;  // "titlu/titlu_en/text_en"
};

// News is read more leniently than status: "{}" and "null" count as an empty list, and a field of
// the wrong type becomes empty text. An element that is not an object keeps its place as a blank
// item, so the 7 between two objects yields "//".
TEST_F(DocumenteServerTest, DocumentulDeStiriSchimbaListaDoarCandEValid) {
    std::string opt = "[";
    // Eight items are served and six expected, so t7 and t8 must be dropped.
    for (int i = 1; i <= 8; ++i) opt += (i > 1 ? "," : "") + StireCompleta(i);
    opt += "]";
    const CazStiri cazuri[] = {
        {"valid, primele sase din opt", opt, true, {"t1/te1/xe1", "t2/te2/xe2", "t3/te3/xe3", "t4/te4/xe4", "t5/te5/xe5", "t6/te6/xe6"}},
        {"campuri lipsa sau netext", R"([{"titlu":"Doar titlu","titlu_en":5},7,{"data":"d"}])", true, {"Doar titlu//", "//", "//"}},
        {"obiect in loc de tablou", "{}", true, {}},
        {"nu e JSON", "[{", false, {}},
        {"null", "null", true, {}},
        {"elemente text", R"(["o stire", null])", true, {"//", "//"}},
        {"text dupa document", "[] []", false, {}},
        {"peste 256 KiB", "[" + StireCompleta(1) + ",\"" + std::string(270000, 'a') + "\"]", false, {}},
        {"UTF-8 invalid", std::string(R"([{"titlu":"a)") + "\xFF" + R"("}])", false, {}},
        {"404", std::nullopt, false, {}},
    };
    for (const CazStiri& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        // Before any news, and over the news of an earlier poll.
        Reia(false);
        HttpScriptat primul;
        if (caz.corp) primul.Serveste(Url("noutati.json"), *caz.corp);
        Interogheaza(primul);
        // The flag tells an accepted empty list from a refused document, which the list alone
        // could not do here.
        EXPECT_EQ(Copie().noutatiIncarcate, caz.schimbat ? 1 : 0);
        Reia(true);
        HttpScriptat http;
        if (caz.corp) http.Serveste(Url("noutati.json"), *caz.corp);
        Interogheaza(http);
        const InstantaneuStare stare = Copie();
        std::vector<std::string> titluri;
        for (const Stire& stire : stare.noutati) titluri.push_back(stire.titlu + "/" + stire.titlu_en + "/" + stire.text_en);
        if (caz.schimbat)
            EXPECT_EQ(titluri, caz.titluri);
        else
            EXPECT_EQ(titluri, std::vector<std::string>{"t/te/xe"});
    }
}

// The status document is not served, so its request fails; the news must still be fetched and
// published while the 5 seeded players stay.
TEST_F(DocumenteServerTest, UnDocumentCititNuOpresteCelalalt) {
    HttpScriptat http;
    http.Serveste(Url("noutati.json"), "[" + StireCompleta(1) + "]");
    Interogheaza(http);
    InstantaneuStare stare = Copie();
    EXPECT_EQ(stare.jucatori, 5);
    ASSERT_EQ(stare.noutati.size(), 1u);
    EXPECT_EQ(stare.noutati[0].data_en, "de1");
    // Exactly two requests, status first: the failed one is not repeated.
    ASSERT_EQ(http.Cereri().size(), 2u);
    EXPECT_EQ(http.Cereri()[0].url, Url("stare.json"));
    EXPECT_EQ(http.Cereri()[1].url, Url("noutati.json"));
}

}  // namespace
}  // namespace lansator
