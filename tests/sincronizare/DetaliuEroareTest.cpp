#include "comun/DetaliuEroare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/HttpScriptat.h"
#include "comun/ControlRulare.h"
#include "descarcare/Descarcare.h"
#include "manifest/Manifest.h"
#include "manifest/NumarManifest.h"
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
    // With reincearca false the first failed transfer is the last.
    std::string Mesaj(bool reincearca = true) {
        StareLocala stare;
        return IncearcaDescarcarea(teste::DiscSimplu(), http, intrare, dosar.Cale(), stare, nullptr,
                                   [reincearca](int) { return reincearca; })
            .mesaj;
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

    // A connection dropped without a word from the client.
    Intrare rupt("abcd", 4, kDigestAlt);
    teste::RaspunsScriptat fraText;
    fraText.rupeDupa = 2;
    fraText.eroare.clear();
    rupt.http.Programeaza(rupt.intrare.url, {fraText});
    EXPECT_EQ(DetaliuDinText(rupt.Mesaj(false)), Detaliu(CodDetaliu::EroareRetea, {"date/a b -- c.pak"}));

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

    eroare.clear();
    ASSERT_FALSE(ParseazaManifest("{\"versiune\": \"2\"}", "http://127.0.0.1/", manifest, eroare));
    EXPECT_EQ(DetaliuDinText(eroare), Detaliu(CodDetaliu::ManifestFaraFisiere, {}));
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
        {"toate gazdele au esuat; ultima: 10.0.0.2:443: WinHttpSendRequest/ReceiveResponse (eroare 12002)",
         Detaliu(CodDetaliu::GazdeEsuate, {"10.0.0.2:443: WinHttpSendRequest/ReceiveResponse (eroare 12002)"})},
        {"HTTP 404 la reluarea dupa pauza", Detaliu(CodDetaliu::HttpLaReluare, {"404"})},
        {"lib/a.dll -- nu pot scrie in lib/a.dll.tmp", Detaliu(CodDetaliu::NuPotScrie, {"lib/a.dll.tmp"}, "lib/a.dll")},
        {"nu pot redenumi C:\\Jocuri\\a.dll.tmp -> C:\\Jocuri\\a.dll: Access is denied.",
         Detaliu(CodDetaliu::NuPotRedenumi, {"C:\\Jocuri\\a.dll.tmp", "C:\\Jocuri\\a.dll", "Access is denied."})},
        {"manifest ilizibil: corpul depaseste 262144 octeti",
         Detaliu(CodDetaliu::ManifestIlizibil, {"corpul depaseste 262144 octeti"})},
        {"p/q.bin -- interval incomplet 0-65535 pentru http://h/q.bin",
         Detaliu(CodDetaliu::IntervalIncomplet, {"0", "65535", "http://h/q.bin"}, "p/q.bin")},
        // A host's failure: the host ends at the first space, so the entry before " -- " is
        // never taken for part of it.
        {"a b.dll -- 127.0.0.1:8080: WinHttpReadData (eroare 12030)",
         Detaliu(CodDetaliu::EroareWinHttp, {"127.0.0.1:8080", "WinHttpReadData", "12030"}, "a b.dll")},
        {"update.example: Content-Range nepotrivit la 4096: absent",
         Detaliu(CodDetaliu::ContentRangeNepotrivit, {"update.example", "4096", "absent"})},
        {"a b: gazda invalida", {}},
        // A number where the form wants one, and nothing past the form's end.
        {"HTTP abc", {}},
        {"HTTP 404 la reluarea dupa pauza!", {}},
        {"marime gresita la x: 3 != 5 octeti", {}},
        {"sha256 gresit la ", {}},
        {"interval incomplet 0-x pentru u", {}},
        // Unknown reasons stay whole, their entry included, for the caller to show as written.
        {"lib/a.dll -- nu pot face ce trebuie", {}},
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
            forma.replace(loc, forma[loc + 1] == '}' ? 2 : 3, argumente.back());
        }
        EXPECT_EQ(DetaliuDinText(forma), Detaliu(cod, argumente)) << forma;
        EXPECT_EQ(DetaliuDinText("p/q.bin -- " + forma), Detaliu(cod, argumente, "p/q.bin")) << forma;
        EXPECT_EQ(TextDetaliu(Detaliu(cod, argumente)), forma);
        EXPECT_EQ(TextDetaliu(Detaliu(cod, argumente, "p/q.bin")), "p/q.bin -- " + forma);
    }
}

TEST(TextDetaliu, UnCodNecunoscutSauFaraArgumenteNuInventeazaNimic) {
    EXPECT_EQ(TextDetaliu(DetaliuEroare()), "");
    EXPECT_EQ(TextDetaliu(Detaliu(CodDetaliu::DosarPreluat, {})), "alt proces a preluat dosarul jocului");
    EXPECT_EQ(TextDetaliu(Detaliu(CodDetaliu::HttpPentru, {"404"})), "HTTP 404 pentru ") << "a missing argument stays empty";
    EXPECT_EQ(TextDetaliu(Detaliu(CodDetaliu::Http, {"500", "in plus"})), "HTTP 500");
    EXPECT_EQ(TextDetaliu(Detaliu(static_cast<CodDetaliu>(NumarCoduriDetaliu), {"x"})), "");
}

TEST(ArgumentulEsteMotiv, DoarArgumenteleMarcateCaMotiv) {
    EXPECT_TRUE(ArgumentulEsteMotiv(CodDetaliu::GazdeEsuate, 0));
    EXPECT_TRUE(ArgumentulEsteMotiv(CodDetaliu::ManifestIlizibil, 0));
    EXPECT_FALSE(ArgumentulEsteMotiv(CodDetaliu::GazdeEsuate, 1));
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_FALSE(ArgumentulEsteMotiv(CodDetaliu::EroareWinHttp, k)) << k;
        EXPECT_FALSE(ArgumentulEsteMotiv(CodDetaliu::MarimeGresita, k)) << k;
    }
    EXPECT_FALSE(ArgumentulEsteMotiv(CodDetaliu::Necunoscut, 0));
}

}  // namespace
}  // namespace lansator
