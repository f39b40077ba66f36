#include "comun/DetaliuEroare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comun/ControlRulare.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/HttpScriptat.h"
#include "sincronizare/Descarcare.h"
#include "sincronizare/Manifest.h"
#include "sincronizare/NumarManifest.h"
#include "sincronizare/SpatiuLiber.h"

namespace lansator {
namespace {

DetaliuEroare Detaliu(CodDetaliu cod, std::vector<std::string> argumente, std::string intrare = "") {
    DetaliuEroare detaliu;
    detaliu.cod = cod;
    detaliu.argumente = std::move(argumente);
    detaliu.intrare = std::move(intrare);
    return detaliu;
}

// One entry of a fresh folder whose host serves `servit` for it.
struct Intrare {
    explicit Intrare(const std::string& servit, long long octeti, const char* sha256) {
        intrare.cale = "date/a b -- c.pak";
        intrare.url = "http://127.0.0.1/date/a.pak";
        intrare.octeti = octeti;
        intrare.sha256 = sha256;
        http.Serveste(intrare.url, servit);
    }
    std::string Mesaj() {
        StareLocala stare;
        return IncearcaDescarcarea(http, intrare, dosar.Cale(), stare, nullptr, [](int) { return true; }).mesaj;
    }
    teste::DosarTemporar dosar;
    IntrareManifest intrare;
    teste::HttpScriptat http;
};

const char* const kDigestAlt = "0000000000000000000000000000000000000000000000000000000000000000";

// Each text is written by the code that writes it in a run, so a change of its wording shows here.
TEST(DetaliuDinText, RecunoasteTextelePeCareLeScrieMotorul) {
    Intrare digest("abcd", 4, kDigestAlt);
    EXPECT_EQ(DetaliuDinText(digest.Mesaj()), Detaliu(CodDetaliu::DigestGresit, {"date/a b -- c.pak"}));

    Intrare scurt("abc", 5, kDigestAlt);
    EXPECT_EQ(DetaliuDinText(scurt.Mesaj()), Detaliu(CodDetaliu::MarimeGresita, {"date/a b -- c.pak", "3", "5"}));

    Intrare lipsa("abcd", 4, kDigestAlt);
    lipsa.intrare.url = "http://127.0.0.1/lipsa: 7.pak";
    EXPECT_EQ(DetaliuDinText(lipsa.Mesaj()),
              Detaliu(CodDetaliu::HttpPentru, {"404", "http://127.0.0.1/lipsa: 7.pak"}));

    std::string eroare;
    const FunctieSpatiuLiber putin = [](const std::string&, long long& liberi, std::string& volum) {
        liberi = 1000;
        volum = "D:";
        return true;
    };
    ASSERT_FALSE(SpatiuSuficient(4096, "D:\\Jocuri", putin, eroare));
    EXPECT_EQ(DetaliuDinText(eroare), Detaliu(CodDetaliu::SpatiuInsuficient, {"D:", "3096", "4096", "1000"}));

    Manifest manifest;
    manifest.numar = 3;
    StareLocala stare;
    stare.numarManifest = 4;
    const AcceptareNumar refuz = AcceptaNumarulManifestului(manifest, "{}", "update.example", stare);
    ASSERT_FALSE(refuz.acceptat);
    EXPECT_EQ(DetaliuDinText(refuz.eroare), Detaliu(CodDetaliu::ManifestMaiVechi, {}));
    manifest.numar = 5;
    ASSERT_TRUE(AcceptaNumarulManifestului(manifest, "{\"numar\": 5}", "update.example", stare).acceptat);
    const AcceptareNumar altul = AcceptaNumarulManifestului(manifest, "{\"numar\":5}", "update.example", stare);
    ASSERT_FALSE(altul.acceptat);
    EXPECT_EQ(DetaliuDinText(altul.eroare), Detaliu(CodDetaliu::ManifestDiferit, {}));

    eroare.clear();
    ASSERT_FALSE(ParseazaManifest("{", "http://127.0.0.1/", manifest, eroare));
    const DetaliuEroare ilizibil = DetaliuDinText(eroare);
    EXPECT_EQ(ilizibil.cod, CodDetaliu::ManifestIlizibil);
    ASSERT_EQ(ilizibil.argumente.size(), 1u);
    EXPECT_EQ("manifest ilizibil: " + ilizibil.argumente[0], eroare);

    EXPECT_EQ(DetaliuDinText(kTextAnulat), Detaliu(CodDetaliu::Anulat, {}));
}

TEST(DetaliuDinText, TabelDeForme) {
    struct Caz {
        std::string text;
        DetaliuEroare asteptat;
    };
    const std::vector<Caz> cazuri = {
        // The failed entry comes first; its path may hold the separator itself.
        {"a -- b.dll -- sha256 gresit la a -- b.dll", Detaliu(CodDetaliu::DigestGresit, {"a -- b.dll"}, "a -- b.dll")},
        {"HTTP 503", Detaliu(CodDetaliu::Http, {"503"})},
        {"alt proces a preluat dosarul jocului", Detaliu(CodDetaliu::DosarPreluat, {})},
        {"legatura in dosarul jocului: a\\b", Detaliu(CodDetaliu::LegaturaInDosar, {"a\\b"})},
        {"manifest nesemnat", Detaliu(CodDetaliu::ManifestNesemnat, {})},
        {"semnatura manifestului nu se potriveste", Detaliu(CodDetaliu::SemnaturaGresita, {})},
        {"toate gazdele au esuat; ultima: WinHttpConnect: 12029",
         Detaliu(CodDetaliu::GazdeEsuate, {"WinHttpConnect: 12029"})},
        // A number where the form wants one, and nothing past the form's end.
        {"HTTP abc", {}},
        {"HTTP 404 la reluarea dupa pauza", {}},
        {"marime gresita la x: 3 != 5 octeti", {}},
        {"sha256 gresit la ", {}},
        // Unknown reasons stay whole, their entry included, for the caller to show as written.
        {"lib/a.dll -- nu pot scrie in lib/a.dll.tmp", {}},
        {"CreateThread", {}},
        {"", {}},
    };
    for (const Caz& caz : cazuri) EXPECT_EQ(DetaliuDinText(caz.text), caz.asteptat) << caz.text;
}

// Every code has a form with the arguments its record carries, and reads back as itself.
TEST(DetaliuDinText, FiecareCodSeCitesteDinFormaSa) {
    for (std::int32_t i = 1; i < NumarCoduriDetaliu; ++i) {
        const auto cod = static_cast<CodDetaliu>(i);
        std::string forma = FormaMotorului(cod);
        ASSERT_FALSE(forma.empty()) << i;
        std::vector<std::string> argumente;
        for (std::size_t loc; (loc = forma.find('{')) != std::string::npos;) {
            const bool numar = forma.compare(loc, 3, "{n}") == 0;
            argumente.push_back(numar ? std::to_string(40 + argumente.size()) : "x" + std::to_string(argumente.size()));
            forma.replace(loc, numar ? 3 : 2, argumente.back());
        }
        EXPECT_EQ(DetaliuDinText(forma), Detaliu(cod, argumente)) << forma;
        EXPECT_EQ(DetaliuDinText("p/q.bin -- " + forma), Detaliu(cod, argumente, "p/q.bin")) << forma;
    }
}

}  // namespace
}  // namespace lansator
