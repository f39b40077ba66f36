// Several ranges per request from real hosts: nginx's multipart answers, and the fault server's
// multipart, whole-resource and one-range answers, drops, pauses and stops.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "ServereHttp.h"
#include "comun/ControlRulare.h"
#include "transport/HttpCuPauza.h"
#include "transport/winhttp/WinHttpImpl.h"

namespace lansator {
namespace {

using teste::AdaugaComportament;
using teste::AdresaServer;
using teste::CereriPrimite;
using teste::ContinutSintetic;
using teste::OcteteEgale;
using teste::ValoareAntet;

constexpr long long kMarime = 300000;
const std::vector<IntervalOcteti> kIntervale{{0, 10}, {1000, 150000}, {299990, 300000}};
const std::string kRange = "bytes=0-9,1000-149999,299990-299999";

std::string Asteptat(const std::vector<IntervalOcteti>& intervale) {
    std::string text;
    for (const IntervalOcteti& i : intervale) text += ContinutSintetic(i.deLa, i.panaLa - i.deLa);
    return text;
}

struct Primit {
    bool reusit = false;
    int cod = 0;
    std::string eroare;
    std::string octeti;
    bool ordine = true;  // every piece began where the previous one ended or at a later range
};

Primit Cere(IHttp& http, const std::string& url, const std::vector<IntervalOcteti>& intervale = kIntervale,
            const std::function<void()>& laBloc = {}) {
    Primit p;
    long long urmatorul = 0;
    const FunctieDateLa laDate = [&](long long pozitie, const char* date, unsigned lungime) {
        p.ordine = p.ordine && pozitie >= urmatorul;
        urmatorul = pozitie + lungime;
        p.octeti.append(date, lungime);
        if (laBloc) laBloc();
        return true;
    };
    p.reusit = http.GetIntervale(url, intervale, laDate, p.cod, p.eroare);
    return p;
}

std::string CaleUnica() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return "/sintetic/" + std::to_string(kMarime) + "/intervale." + test->name();
}

class WinHttpIntervaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (AdresaServer("defecte").empty()) GTEST_SKIP() << "LANSATOR_SERVERE nu este setat";
    }
};

TEST_F(WinHttpIntervaleTest, NginxRaspundeCuMultipart) {
    WinHttpImpl http{std::vector<GazdaRezerva>{}};
    const Primit p = Cere(http, "http://" + AdresaServer("nginx") + "/date/model-300000.bin");
    EXPECT_TRUE(p.reusit) << p.eroare;
    EXPECT_EQ(p.cod, 206);
    EXPECT_TRUE(p.ordine);
    EXPECT_TRUE(OcteteEgale(p.octeti, Asteptat(kIntervale)));
}

// What the fault server answers, the requests it gets, and what arrives.
TEST_F(WinHttpIntervaleTest, RaspunsurileGazdeiHotarascCateCereri) {
    struct Caz {
        const char* nume;
        const char* comportament;
        int cod;
        std::vector<std::string> range;  // of each request
    };
    const std::vector<Caz> cazuri{
        {"multipart", "", 206, {kRange}},
        {"gazda ignora intervalele", "faraInterval=1", 200, {kRange}},
        {"gazda raspunde doar primul interval", "unInterval=1", 206,
         {kRange, "bytes=1000-149999", "bytes=299990-299999"}},
    };
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        const std::string cale = CaleUnica() + "." + std::to_string(&caz - cazuri.data());
        if (*caz.comportament != '\0') AdaugaComportament(cale, caz.comportament);
        WinHttpImpl http{std::vector<GazdaRezerva>{}};
        const Primit p = Cere(http, "http://" + AdresaServer("defecte") + cale);
        EXPECT_TRUE(p.reusit) << p.eroare;
        EXPECT_EQ(p.cod, caz.cod);
        EXPECT_TRUE(p.ordine);
        EXPECT_TRUE(OcteteEgale(p.octeti, Asteptat(kIntervale)));
        const auto cereri = CereriPrimite(cale);
        ASSERT_EQ(cereri.size(), caz.range.size());
        for (std::size_t i = 0; i < cereri.size(); ++i) EXPECT_EQ(ValoareAntet(cereri[i], "Range"), caz.range[i]);
    }
}

// A drop or a body that breaks its multipart form goes on at the fallback host from the first
// byte not received; the bytes before it arrive once.
TEST_F(WinHttpIntervaleTest, RupereaContinuaPeRezervaDeLaPrimulOctetLipsa) {
    struct Caz {
        const char* nume;
        const char* comportament;
        const char* sfarsitRange;  // how the second request's Range ends
    };
    // 60000 falls inside the second part; 40 bytes short loses the whole last part.
    const std::vector<Caz> cazuri{{"conexiune resetata", "taie=60000", "-149999,299990-299999"},
                                  {"corp multipart trunchiat", "corp=-40", "bytes=299990-299999"}};
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        const std::string cale = CaleUnica() + "." + std::to_string(&caz - cazuri.data());
        AdaugaComportament(cale, caz.comportament);
        WinHttpImpl http({{AdresaServer("defecte2"), false}});
        const Primit p = Cere(http, "http://" + AdresaServer("defecte") + cale);
        EXPECT_TRUE(p.reusit) << p.eroare;
        EXPECT_TRUE(OcteteEgale(p.octeti, Asteptat(kIntervale)));
        const auto cereri = CereriPrimite(cale);
        ASSERT_EQ(cereri.size(), 2u);
        EXPECT_EQ(cereri[1].adresa, AdresaServer("defecte2"));
        const std::string aDoua = ValoareAntet(cereri[1], "Range");
        const std::string sfarsit = caz.sfarsitRange;
        EXPECT_NE(aDoua, kRange);
        ASSERT_GE(aDoua.size(), sfarsit.size());
        EXPECT_EQ(aDoua.substr(aDoua.size() - sfarsit.size()), sfarsit) << aDoua;
    }
}

TEST_F(WinHttpIntervaleTest, PauzaReiaDeLaPrimulOctetLipsa) {
    const std::string cale = CaleUnica();
    WinHttpImpl interior{std::vector<GazdaRezerva>{}};
    ControlRulare control;
    HttpCuPauza http(&interior, control);
    std::thread reluare;
    int blocuri = 0;
    const Primit p = Cere(http, "http://" + AdresaServer("defecte") + cale, kIntervale, [&] {
        if (++blocuri != 2) return;
        control.ComutaPauza();
        reluare = std::thread([&control] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            control.ComutaPauza();
        });
    });
    reluare.join();
    EXPECT_TRUE(p.reusit) << p.eroare;
    EXPECT_TRUE(OcteteEgale(p.octeti, Asteptat(kIntervale)));
    const auto cereri = CereriPrimite(cale);
    ASSERT_EQ(cereri.size(), 2u);
    EXPECT_NE(ValoareAntet(cereri[1], "Range"), kRange);
}

// A cancel during the transfer ends it at the next block, without asking again.
TEST_F(WinHttpIntervaleTest, AnulareaOpresteLaUrmatorulBloc) {
    const std::string cale = CaleUnica();
    WinHttpImpl interior{std::vector<GazdaRezerva>{}};
    ControlRulare control;
    HttpCuPauza http(&interior, control);
    int blocuri = 0;
    const Primit p = Cere(http, "http://" + AdresaServer("defecte") + cale, kIntervale, [&] {
        if (++blocuri == 2) control.Anuleaza();
    });
    EXPECT_FALSE(p.reusit);
    EXPECT_EQ(p.eroare, kTextAnulat);
    EXPECT_EQ(blocuri, 2);
    EXPECT_LT(p.octeti.size(), Asteptat(kIntervale).size());
    EXPECT_EQ(CereriPrimite(cale).size(), 1u);
}

}  // namespace
}  // namespace lansator
