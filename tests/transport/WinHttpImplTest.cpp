#include "transport/winhttp/WinHttpImpl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ServereHttp.h"
#include "ajutor/JurnalInregistrat.h"
#include "comun/DetaliuEroare.h"

namespace lansator {
namespace {

using teste::AdaugaComportament;
using teste::AdresaServer;
using teste::CereriPrimite;
using teste::ContinutSintetic;
using teste::ElibereazaOprirea;
using teste::OcteteEgale;
using teste::ValoareAntet;

// The window words the client's failures in the player's language: each carries a code, and so
// does the last host's failure after "toate gazdele au esuat".
void CunoscutaFerestrei(const DetaliuEroare& detaliu) {
    ASSERT_NE(detaliu.cod, CodDetaliu::Necunoscut) << detaliu;
    if (detaliu.cod == CodDetaliu::GazdeEsuate) {
        ASSERT_EQ(detaliu.motiv.size(), 1u) << detaliu;
        EXPECT_NE(detaliu.motiv[0].cod, CodDetaliu::Necunoscut) << detaliu;
    }
}

// One Get with everything it reports; codHttp and lungime start as sentinels.
struct Raspuns {
    bool reusit = false;
    int codHttp = -7;
    long long lungime = -7;
    std::string eroare = "neatins";  // the failure's text
    DetaliuEroare detaliu;
    std::string corp;
    int blocuri = 0;
};

Raspuns Descarca(IHttp& http, const std::string& url, long long deLa = 0, int blocuriAcceptate = -1) {
    Raspuns r;
    r.reusit = http.Get(
        url, deLa,
        [&r, blocuriAcceptate](const char* date, unsigned marime) {
            r.corp.append(date, marime);
            ++r.blocuri;
            return blocuriAcceptate < 0 || r.blocuri < blocuriAcceptate;
        },
        r.codHttp, r.lungime, r.detaliu);
    if (!r.detaliu.Gol()) r.eroare = TextDetaliu(r.detaliu);
    return r;
}

// A path of the fault server that no other test uses.
std::string CaleUnica(long long marime) {
    // The number in the path is the size of the body served. The suite and test names keep the
    // queued answers and recorded requests of one test away from another's; tests with several
    // rows that queue answers add a suffix for each row.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return "/sintetic/" + std::to_string(marime) + "/" + test->test_suite_name() + "." + test->name();
}

std::string UrlDefecte(const std::string& cale) { return "http://" + AdresaServer("defecte") + cale; }

class WinHttpImplTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (AdresaServer("defecte").empty()) GTEST_SKIP() << "LANSATOR_SERVERE nu este setat";
    }
    // It has no reserve host, so a failure of the URL's host is final.
    WinHttpImpl singur_{std::vector<GazdaRezerva>{}};
};

TEST_F(WinHttpImplTest, AnteteleFiecareiCereri) {
    struct Caz {
        long long deLa;
        const char* interval;  // "" = no Range header
        int cod;
    };
    // An offset of zero or below asks for the whole resource, without a Range header and with a
    // 200 in return.
    const Caz cazuri[] = {{0, "", 200}, {-5, "", 200}, {1, "bytes=1-", 206}, {1234, "bytes=1234-", 206}};
    const std::string cale = CaleUnica(5000);
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(caz.deLa);
        const Raspuns r = Descarca(singur_, UrlDefecte(cale), caz.deLa);
        ASSERT_TRUE(r.reusit) << r.eroare;
        EXPECT_EQ(r.codHttp, caz.cod);
        const long long inceput = caz.deLa > 0 ? caz.deLa : 0;
        // The reported length is that of the bytes still to come, not of the whole file: from 1234
        // it is 5000 - 1234 = 3766.
        EXPECT_EQ(r.lungime, 5000 - inceput);
        EXPECT_TRUE(OcteteEgale(r.corp, ContinutSintetic(inceput, 5000 - inceput)));
        EXPECT_EQ(r.eroare, "neatins");
    }
    const auto cereri = CereriPrimite(cale);
    // One request per download, in table order, is what allows cereri[i] to be paired with
    // cazuri[i] below.
    ASSERT_EQ(cereri.size(), std::size(cazuri));
    for (std::size_t i = 0; i < cereri.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cereri[i].linie, "GET " + cale + " HTTP/1.1");
        // An absent header reads as an empty value, so its absence has to be checked separately
        // from its value.
        EXPECT_EQ(teste::AreAntet(cereri[i], "Range"), *cazuri[i].interval != '\0');
        EXPECT_EQ(ValoareAntet(cereri[i], "Range"), cazuri[i].interval);
        EXPECT_EQ(ValoareAntet(cereri[i], "User-Agent"), "Tavorin2-Lansator/1.0");
        // Asking for an unencoded body keeps offsets and lengths in bytes of the file itself,
        // which resuming by Range depends on.
        EXPECT_EQ(ValoareAntet(cereri[i], "Accept-Encoding"), "identity");
    }
}

TEST_F(WinHttpImplTest, StatusurileUnuiServerReal) {
    struct Caz {
        long long deLa;
        int cod;
        long long lungime;
        std::string corp;
    };
    // The file has 1000 bytes, so 999 is the last valid start and yields one byte, while 1000 is
    // already past the end and yields a 416.
    const Caz cazuri[] = {{0, 200, 1000, ContinutSintetic(0, 1000)},
                          {990, 206, 10, ContinutSintetic(990, 10)},
                          {999, 206, 1, ContinutSintetic(999, 1)},
                          {1000, 416, 0, ""}};
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(caz.deLa);
        const Raspuns r = Descarca(singur_, "http://" + AdresaServer("nginx") + "/date/model-1000.bin", caz.deLa);
        ASSERT_TRUE(r.reusit) << r.eroare;
        EXPECT_EQ(r.codHttp, caz.cod);
        if (caz.cod != 416) {  // nginx's own error page follows a 416
            EXPECT_EQ(r.lungime, caz.lungime);
            EXPECT_EQ(r.corp, caz.corp);
        }
    }
}

TEST_F(WinHttpImplTest, SchemaCuMajusculeEsteRespinsaFaraCerere) {
    const std::string cale = CaleUnica(10);
    const std::string url = "HTTP://" + AdresaServer("defecte") + cale;
    const Raspuns r = Descarca(singur_, url);
    EXPECT_FALSE(r.reusit);
    EXPECT_EQ(r.eroare, "URL invalid: " + url);
    CunoscutaFerestrei(r.detaliu);
    EXPECT_EQ(r.codHttp, -7);
    EXPECT_EQ(r.lungime, -7);
    EXPECT_TRUE(CereriPrimite(cale).empty());
}

TEST_F(WinHttpImplTest, UrlFaraCaleCereRadacina) {
    const Raspuns r = Descarca(singur_, "http://" + AdresaServer("defecte"));
    ASSERT_TRUE(r.reusit) << r.eroare;
    EXPECT_EQ(r.codHttp, 404);
    const auto cereri = CereriPrimite("/");
    ASSERT_FALSE(cereri.empty());
    // The root path is not unique to this test, so only the latest request is examined and not
    // their number.
    EXPECT_EQ(cereri.back().linie, "GET / HTTP/1.1");
}

TEST_F(WinHttpImplTest, PaginaDeEroareAjungeLaDestinatar) {
    const std::string cale = CaleUnica(100);
    AdaugaComportament(cale, "cod=404");
    const Raspuns r = Descarca(singur_, UrlDefecte(cale));
    // A 404 is a complete answer: Get succeeds, and it is up to the caller to look at codHttp
    // before using the body.
    EXPECT_TRUE(r.reusit);
    EXPECT_EQ(r.codHttp, 404);
    EXPECT_EQ(r.corp, "<html>eroare 404</html>\n");
    EXPECT_EQ(r.lungime, static_cast<long long>(r.corp.size()));
}

TEST_F(WinHttpImplTest, DestinatarulOpresteDupaPrimulBloc) {
    const std::string cale = CaleUnica(300000);
    WinHttpImpl cuRezerva({{AdresaServer("defecte2"), false}});
    const Raspuns r = Descarca(cuRezerva, UrlDefecte(cale), 0, 1);
    EXPECT_TRUE(r.reusit) << r.eroare;
    EXPECT_EQ(r.codHttp, 200);
    EXPECT_EQ(r.blocuri, 1);
    // The size of a block is not fixed, so the expected content is built from the length that
    // actually arrived.
    EXPECT_TRUE(OcteteEgale(r.corp, ContinutSintetic(0, static_cast<long long>(r.corp.size()))));
    EXPECT_EQ(CereriPrimite(cale).size(), 1u);  // a stop is no failure: no other host is tried
}

// The first host closes the connection after a known number of body bytes (an orderly close
// before the declared length: a transport failure whose delivered bytes are exact); the second
// host then answers as its behaviour says.
struct CazRupere {
    const char* nume;
    long long deLa;
    const char* prima;   // the first host's behaviour
    const char* aDoua;   // the second host's ("" = a plain answer)
    bool reusit;
    int codHttp;         // the first response's, whatever the second answered
    long long lungime;
    long long primulLivrat;  // the caller's stream starts at this file offset...
    long long livrati;       // ...and holds this many bytes
    const char* eroare;      // after "toate gazdele au esuat; ultima: <second host>: "
    const char* aDouaCere;   // the second request's Range ("" = none)
};

constexpr long long kMarimeRupere = 200000;

// In "Continua206" the first host delivers 40000 bytes from 1000, so the next request starts at
// 41000. In "PrimulRaspuns200LaInterval" the first host ignores the range and sends from 0, so the
// same 40000 bytes lead to 40000. When the second host ignores the range, the bytes the caller
// already has must be dropped from its answer. With both hosts breaking off, the caller keeps
// 40000 + 30000 = 70000 bytes.
const CazRupere kCazuriRupere[] = {
    {"Continua206", 1000, "inchide=40000", "", true, 206, 199000, 1000, 199000, "", "bytes=41000-"},
    {"ContinuaDeLaZero", 0, "inchide=40000", "", true, 200, 200000, 0, 200000, "", "bytes=40000-"},
    {"PrimulRaspuns200LaInterval", 1000, "faraInterval=1&inchide=40000", "", true, 200, 200000, 0, 200000, "",
     "bytes=40000-"},
    {"ADouaIgnoraIntervalul", 1000, "inchide=40000", "faraInterval=1", true, 206, 199000, 1000, 199000, "",
     "bytes=41000-"},
    {"ADouaIgnoraIntervalulDeLaZero", 0, "inchide=70000", "faraInterval=1", true, 200, 200000, 0, 200000, "",
     "bytes=70000-"},
    {"ADoua503", 1000, "inchide=40000", "cod=503", false, 206, 199000, 1000, 40000,
     "HTTP 503 la continuarea transferului", "bytes=41000-"},
    {"ADoua416", 1000, "inchide=40000", "cod=416", false, 206, 199000, 1000, 40000,
     "HTTP 416 la continuarea transferului", "bytes=41000-"},
    {"RupereaPeAmbele", 1000, "inchide=40000", "inchide=30000", false, 206, 199000, 1000, 70000,
     "WinHttpReadData (eroare 12030)", "bytes=41000-"},
    // Nothing delivered yet: the second host answers as the first would have.
    {"RupereInainteDeCorp", 1000, "inchide=0", "", true, 206, 199000, 1000, 199000, "", "bytes=1000-"},
};

TEST_F(WinHttpImplTest, RuperePeOGazdaContinuaPeUrmatoareaDeLaPrimulOctetLipsa) {
    for (const CazRupere& caz : kCazuriRupere) {
        SCOPED_TRACE(caz.nume);
        const std::string cale = CaleUnica(kMarimeRupere) + "." + caz.nume;
        AdaugaComportament(cale, caz.prima);
        if (*caz.aDoua != '\0') AdaugaComportament(cale, caz.aDoua);
        WinHttpImpl cuRezerva({{AdresaServer("defecte2"), false}});
        const Raspuns r = Descarca(cuRezerva, UrlDefecte(cale), caz.deLa);
        EXPECT_EQ(r.reusit, caz.reusit);
        EXPECT_EQ(r.eroare, caz.reusit ? std::string("neatins")
                                       : "toate gazdele au esuat; ultima: " + AdresaServer("defecte2") + ": " +
                                             caz.eroare);
        if (!caz.reusit) CunoscutaFerestrei(r.detaliu);
        EXPECT_EQ(r.codHttp, caz.codHttp);
        EXPECT_EQ(r.lungime, caz.lungime);
        EXPECT_TRUE(OcteteEgale(r.corp, ContinutSintetic(caz.primulLivrat, caz.livrati)));
        const auto cereri = CereriPrimite(cale);
        ASSERT_EQ(cereri.size(), 2u);
        EXPECT_EQ(cereri[0].adresa, AdresaServer("defecte"));
        EXPECT_EQ(cereri[1].adresa, AdresaServer("defecte2"));
        EXPECT_EQ(ValoareAntet(cereri[0], "Range"), caz.deLa > 0 ? "bytes=" + std::to_string(caz.deLa) + "-" : "");
        EXPECT_EQ(ValoareAntet(cereri[1], "Range"), caz.aDouaCere);
    }
}

// A 206 that starts elsewhere than asked is a failure of that host: none of its bytes reach
// the sink, and the next host is asked for the same byte.
TEST_F(WinHttpImplTest, UnIntervalCareIncepeAltundevaEsteRefuzat) {
    const struct {
        const char* nume;
        const char* comportament;
        // With repeta=2 the reserve shifts its interval too, so no host is left that can give the
        // right bytes.
        bool reusit;
    } cazuri[] = {{"rezerva raspunde corect", "mutaInterval=500", true},
                  {"ambele gazde gresesc", "mutaInterval=500&repeta=2", false}};
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        const std::string cale = CaleUnica(5000) + "." + std::to_string(caz.reusit);
        AdaugaComportament(cale, caz.comportament);
        WinHttpImpl cuRezerva({{AdresaServer("defecte2"), false}});
        const Raspuns r = Descarca(cuRezerva, UrlDefecte(cale), 1000);
        EXPECT_EQ(r.reusit, caz.reusit);
        EXPECT_TRUE(OcteteEgale(r.corp, caz.reusit ? ContinutSintetic(1000, 4000) : std::string()));
        if (!caz.reusit) {
            // The text names the offset asked for and then the one received: 1000 shifted by 500
            // gives 1500.
            EXPECT_EQ(r.eroare, "toate gazdele au esuat; ultima: " + AdresaServer("defecte2") +
                                    ": Content-Range nepotrivit la 1000: 1500");
        }
        const auto cereri = CereriPrimite(cale);
        ASSERT_EQ(cereri.size(), 2u);
        // The second request still starts at 1000 because nothing from the shifted answer counts
        // as delivered.
        for (const auto& cerere : cereri) EXPECT_EQ(ValoareAntet(cerere, "Range"), "bytes=1000-");
    }
}

TEST_F(WinHttpImplTest, ConexiuneResetataContinuaFaraOctetiDubli) {
    // A reset discards what the socket buffers still held (a few MB on loopback): the body is
    // long enough for part of it to reach the sink first, and the second host is asked from there.
    constexpr long long kMarime = 10000000;
    const std::string cale = CaleUnica(kMarime);
    AdaugaComportament(cale, "taie=8000000");
    WinHttpImpl cuRezerva({{AdresaServer("defecte2"), false}});
    const Raspuns r = Descarca(cuRezerva, UrlDefecte(cale), 1000);
    ASSERT_TRUE(r.reusit) << r.eroare;
    EXPECT_EQ(r.codHttp, 206);
    EXPECT_EQ(r.lungime, kMarime - 1000);
    EXPECT_TRUE(OcteteEgale(r.corp, ContinutSintetic(1000, kMarime - 1000)));
    const auto cereri = CereriPrimite(cale);
    ASSERT_EQ(cereri.size(), 2u);
    EXPECT_EQ(cereri[1].adresa, AdresaServer("defecte2"));
    const std::string interval = ValoareAntet(cereri[1], "Range");
    ASSERT_EQ(interval.rfind("bytes=", 0), 0u) << interval;
    const long long aDouaDeLa = std::stoll(interval.substr(6));
    EXPECT_GT(aDouaDeLa, 1000);
    // The first host cuts after 8000000 body bytes, which began at 1000, so the continuation can
    // start at 8001000 at the latest. How much of that arrived before the reset varies, so only
    // the bounds are checked.
    EXPECT_LE(aDouaDeLa, 8001000);
    // The reserve sends just the missing rest, so nothing is transferred twice.
    EXPECT_EQ(cereri[1].octetiCorp, kMarime - aDouaDeLa);
}

TEST_F(WinHttpImplTest, GazdaRefuzataContinuaPeRezerva) {
    const std::string cale = CaleUnica(3000);
    // Two hosts refuse before one answers: the URL's own and the first reserve. Neither gets as
    // far as an HTTP request, so the record below holds only the one sent to the last host.
    WinHttpImpl cuRezerva({{AdresaServer("inchisa2"), false}, {AdresaServer("defecte2"), false}});
    const Raspuns r = Descarca(cuRezerva, "http://" + AdresaServer("inchisa1") + cale, 100);
    ASSERT_TRUE(r.reusit) << r.eroare;
    EXPECT_EQ(r.codHttp, 206);
    EXPECT_EQ(r.eroare, "neatins");
    EXPECT_TRUE(OcteteEgale(r.corp, ContinutSintetic(100, 2900)));
    const auto cereri = CereriPrimite(cale);
    ASSERT_EQ(cereri.size(), 1u);
    EXPECT_EQ(cereri[0].adresa, AdresaServer("defecte2"));
}

TEST_F(WinHttpImplTest, JurnalulPrimesteRezervaLaPrimaAZeceaOara) {
    const std::string cale = CaleUnica(300);
    teste::JurnalInregistrat jurnal;
    WinHttpImpl cuRezerva({{AdresaServer("defecte2"), false}}, jurnal);
    // The same client and journal serve all twelve downloads, and each of them falls over to the
    // reserve. Only the first and the tenth are written, with two events each: the failure and the
    // host that answered instead.
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(Descarca(cuRezerva, "http://" + AdresaServer("inchisa1") + cale).reusit);
    const std::string refuzata = AdresaServer("inchisa1") + " (http)";
    const std::string rezerva = AdresaServer("defecte2") + " (http)";
    const std::vector<std::string> evenimente = jurnal.Evenimente();
    ASSERT_EQ(evenimente.size(), 4u);
    for (const std::size_t i : {0u, 2u}) {
        EXPECT_EQ(evenimente[i].rfind(refuzata + " a esuat (WinHttp", 0), 0u) << evenimente[i];
        // In the tenth event the bracket before "; incerc" closes the repetition count; in the
        // first it closes the error text.
        EXPECT_NE(evenimente[i].find("); incerc " + rezerva), std::string::npos) << evenimente[i];
    }
    EXPECT_EQ(evenimente[1], rezerva + " a raspuns in locul lui " + refuzata);
    EXPECT_EQ(evenimente[0].find("oara"), std::string::npos) << evenimente[0];
    EXPECT_NE(evenimente[2].find(") (a 10-a oara)"), std::string::npos) << evenimente[2];
    EXPECT_EQ(evenimente[3], rezerva + " a raspuns in locul lui " + refuzata + " (a 10-a oara)");
}

TEST_F(WinHttpImplTest, GazdaRaspunsNumesteGazdaCareARaspunsUltimeiCereri) {
    const std::string cale = CaleUnica(10);
    // For a URL on inchisa1 the client passes over two refusing hosts, the second of them listed
    // as https. The https flag reported must be that of the host that answered, not of one tried
    // before it.
    WinHttpImpl http({{AdresaServer("inchisa2"), true}, {AdresaServer("defecte2"), false}});
    EXPECT_EQ(http.GazdaRaspuns().gazda, "");
    const struct {
        std::string url;
        std::string gazda;  // empty: every host failed
    } cazuri[] = {
        {UrlDefecte(cale), AdresaServer("defecte")},
        {"http://" + AdresaServer("inchisa1") + cale, AdresaServer("defecte2")},
        {UrlDefecte("/nu/exista"), AdresaServer("defecte")},  // a 404 is an answer too
        {"ftp://gazda/x", ""},
    };
    // One client goes through all the rows, so each request has to replace the previous result.
    // The ftp row in particular must clear the host left by the row before it.
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.url);
        Descarca(http, caz.url);
        EXPECT_EQ(http.GazdaRaspuns().gazda, caz.gazda);
        EXPECT_FALSE(http.GazdaRaspuns().https);
    }
    WinHttpImpl inchise({{AdresaServer("inchisa2"), false}});
    // The first download gives the client a host to name; the second, where both the URL's host
    // and the reserve refuse, must erase it.
    Descarca(inchise, UrlDefecte(cale));
    Descarca(inchise, "http://" + AdresaServer("inchisa1") + cale);
    EXPECT_EQ(inchise.GazdaRaspuns().gazda, "");
}

TEST_F(WinHttpImplTest, CorpScurtPeUltimaGazdaEsteEsec) {
    const std::string cale = CaleUnica(200000);
    AdaugaComportament(cale, "inchide=40000");
    const Raspuns r = Descarca(singur_, UrlDefecte(cale));
    EXPECT_FALSE(r.reusit);
    EXPECT_EQ(r.eroare, AdresaServer("defecte") + ": WinHttpReadData (eroare 12030)");
    CunoscutaFerestrei(r.detaliu);
    EXPECT_EQ(r.codHttp, 200);
    EXPECT_TRUE(OcteteEgale(r.corp, ContinutSintetic(0, static_cast<long long>(r.corp.size()))));
}

TEST_F(WinHttpImplTest, GazdeInchiseDauUltimaEroare) {
    const std::string inchisa1 = AdresaServer("inchisa1");
    const std::string inchisa2 = AdresaServer("inchisa2");
    const std::string refuz = ": WinHttpSendRequest/ReceiveResponse (eroare 12029)";
    struct Caz {
        std::vector<GazdaRezerva> gazde;
        std::string eroare;
    };
    const Caz cazuri[] = {
        {{}, inchisa1 + refuz},
        {{{inchisa2, false}}, "toate gazdele au esuat; ultima: " + inchisa2 + refuz},
        {{{inchisa2, true}}, "toate gazdele au esuat; ultima: " + inchisa2 + refuz},
    };
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(caz.eroare);
        WinHttpImpl http(caz.gazde);
        const Raspuns r = Descarca(http, "http://" + inchisa1 + "/date/x");
        EXPECT_FALSE(r.reusit);
        EXPECT_EQ(r.eroare, caz.eroare);
        CunoscutaFerestrei(r.detaliu);
        EXPECT_EQ(r.codHttp, 0);
        EXPECT_EQ(r.lungime, -1);
        EXPECT_TRUE(r.corp.empty());
    }
}

TEST_F(WinHttpImplTest, GazdaDinUrlNuSeRepetaIndiferentDeMajuscule) {
    // Nothing listens on the loopback name's port: the error text shows how many hosts were tried.
    const std::string port = AdresaServer("inchisa1").substr(AdresaServer("inchisa1").find(':'));
    const std::string refuz = ": WinHttpSendRequest/ReceiveResponse (eroare 12029)";
    WinHttpImpl http({{"localhost" + port, false}});
    // The reserve equals the URL's host apart from letter case, so it is skipped. The message is
    // then the single-host form, and it keeps the spelling used in the URL.
    EXPECT_EQ(Descarca(http, "http://LocalHost" + port + "/x").eroare, "LocalHost" + port + refuz);
    EXPECT_EQ(Descarca(http, "http://localhost" + port + "/x").eroare, "localhost" + port + refuz);
    // A different scheme does not make it another host: with the same name and port, the http
    // reserve is still skipped for an https URL.
    EXPECT_EQ(Descarca(http, "https://LOCALHOST" + port + "/x").eroare, "LOCALHOST" + port + refuz);

    // Skipping the duplicate must not end the search: the next reserve in the list is still tried
    // and delivers the body.
    WinHttpImpl douaGazde({{"localhost" + port, false}, {AdresaServer("defecte2"), false}});
    const std::string cale = CaleUnica(10);
    const Raspuns r = Descarca(douaGazde, "http://LOCALHOST" + port + cale);
    ASSERT_TRUE(r.reusit) << r.eroare;
    EXPECT_TRUE(OcteteEgale(r.corp, ContinutSintetic(0, 10)));
    EXPECT_EQ(CereriPrimite(cale).size(), 1u);
}

// A cancel ends a Get whose host has gone silent, before the headers or inside the body, long
// before the host (60 s) or the receive time-out (20 s) would.
TEST_F(WinHttpImplTest, AnulareaOpresteOCitireAgatata) {
    struct Caz {
        const char* nume;
        const char* comportament;
        std::size_t octetiInainte;  // that reach the sink before the stall
        int codHttp;
    };
    const Caz cazuri[] = {
        {"InainteDeAntete", "opresteAntete=1&asteapta=60", 0, 0},
        {"InCorp", "opreste=1000&asteapta=60", 1000, 200},
    };
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        const std::string cale = CaleUnica(300000) + "." + caz.nume;
        AdaugaComportament(cale, caz.comportament);
        ControlRulare control;
        WinHttpImpl http(std::vector<GazdaRezerva>{}, JurnalNul(), &control);
        std::atomic<std::size_t> primiti{0};
        Raspuns r;
        std::thread fir([&] {
            r.reusit = http.Get(
                UrlDefecte(cale), 0,
                [&](const char* date, unsigned marime) {
                    r.corp.append(date, marime);
                    primiti += marime;
                    return true;
                },
                r.codHttp, r.lungime, r.eroare);
        });
        for (int i = 0; i < 1000 && (CereriPrimite(cale).empty() || primiti < caz.octetiInainte); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // into the wait for the host
        const auto inceput = std::chrono::steady_clock::now();
        control.Anuleaza();
        fir.join();
        const auto durata = std::chrono::steady_clock::now() - inceput;
        ElibereazaOprirea(cale);
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(durata).count(), 10000);
        EXPECT_FALSE(r.reusit);
        EXPECT_EQ(r.eroare, kTextAnulat);
        EXPECT_EQ(r.codHttp, caz.codHttp);
        EXPECT_EQ(r.corp.size(), caz.octetiInainte);
        EXPECT_EQ(CereriPrimite(cale).size(), 1u);
    }
}

}  // namespace
}  // namespace lansator
