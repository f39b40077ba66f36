#include "transport/HttpCuPauza.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <utility>

#include "ServereHttp.h"
#include "comun/DetaliuEroare.h"
#include "transport/winhttp/WinHttpImpl.h"

namespace {

using lansator::teste::AdaugaComportament;
using lansator::teste::AdresaServer;
using lansator::teste::CereriPrimite;
using lansator::teste::ContinutSintetic;
using lansator::teste::OcteteEgale;
using lansator::teste::ElibereazaOprirea;
using lansator::teste::ValoareAntet;

// The inner client seen by the wrapper: records each request's offset and, when a request
// returns while a pause is requested, runs laRevenire (by default the player resumes at once).
class InteriorObservat : public lansator::IHttp {
public:
    bool Get(const std::string& url, long long deLa, const lansator::FunctieDate& laDate, int& codHttp,
             long long& lungime, lansator::DetaliuEroare& eroare) override {
        inceputuri.push_back(deLa);
        if (laPornire) laPornire();
        const bool reusit = winHttp.Get(url, deLa, laDate, codHttp, lungime, eroare);
        if (control.InPauza()) control.ComutaPauza();
        return reusit;
    }

    // With a second host, for the drops during a paused-and-resumed transfer.
    lansator::WinHttpImpl winHttp{std::vector<lansator::GazdaRezerva>{{AdresaServer("defecte2"), false}}};
    std::vector<long long> inceputuri;
    std::function<void()> laPornire;
    lansator::ControlRulare control;
};

class HttpCuPauzaTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (AdresaServer("defecte").empty()) GTEST_SKIP() << "LANSATOR_SERVERE nu este setat";
    }

    static std::string CaleUnica(long long marime) {
        return "/sintetic/" + std::to_string(marime) + "/pauza." +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    InteriorObservat interior_;
    HttpCuPauza http_{&interior_, interior_.control};
};

struct CazPauza {
    const char* nume;
    long long deLa;
    std::vector<const char*> comportamente;  // one per request to the hosts, in order ("" = a plain answer)
    std::vector<long long> pauze;            // delivered byte counts at which the player pauses
    bool retrasaImediat;                     // the pause is withdrawn before the next block
    int codHttp;
    std::vector<long long> inceputuri;       // offsets of the wrapper's requests to the inner client
    long long primulLivrat;                  // the caller's stream starts at this file offset
    long long livrati;                       // bytes the caller receives
    bool reusit;
    const char* eroare;
    // The hosts' requests, when a drop made the inner client ask the second host: 'd' the first
    // host, 'r' the second, and each one's offset. Empty: one request per inner request, on the first.
    std::vector<std::pair<char, long long>> cereriGazde = {};
};

constexpr long long kMarime = 20000;

// The server stalls right after the bytes at which the player pauses, so each pause lands at a
// known offset; the inner client resumes as soon as the cut request returns.
const CazPauza kCazuriPauza[] = {
    {"Reluare206", 1000, {"opreste=5000", ""}, {5000}, false, 206, {1000, 6000}, 1000, 19000, true, "neatins"},
    {"ReluareRaspunsCu200", 1000, {"opreste=5000", "faraInterval=1"}, {5000}, false, 206, {1000, 6000}, 1000, 19000,
     true, "neatins"},
    {"Primul200", 1000, {"opreste=5000&faraInterval=1", ""}, {5000}, false, 200, {1000, 5000}, 0, 20000, true,
     "neatins"},
    {"Reluare503", 1000, {"opreste=5000", "cod=503"}, {5000}, false, 206, {1000, 6000}, 1000, 5000, false,
     "HTTP 503 la reluarea dupa pauza"},
    {"MaiMultePauze", 1000, {"opreste=3000", "faraInterval=1&opreste=6000", "opreste=4000", ""}, {3000, 5000, 9000},
     false, 206, {1000, 4000, 6000, 10000}, 1000, 19000, true, "neatins"},
    {"PauzaRetrasa", 1000, {"opreste=5000"}, {5000}, true, 206, {1000}, 1000, 19000, true, "neatins"},
    {"RupereDupaReluare", 1000, {"opreste=5000", "inchide=4000", ""}, {5000}, false, 206, {1000, 6000}, 1000, 19000,
     true, "neatins", {{'d', 1000}, {'d', 6000}, {'r', 10000}}},
    {"PauzaDupaRupere", 1000, {"inchide=5000", "opreste=4000", ""}, {9000}, false, 206, {1000, 10000}, 1000, 19000,
     true, "neatins", {{'d', 1000}, {'r', 6000}, {'d', 10000}}},
};

TEST_F(HttpCuPauzaTest, FiecareOctetAjungeOdataSiInOrdine) {
    for (const CazPauza& caz : kCazuriPauza) {
        SCOPED_TRACE(caz.nume);
        interior_.inceputuri.clear();
        const std::string cale = CaleUnica(kMarime) + "." + caz.nume;
        for (const char* comportament : caz.comportamente) AdaugaComportament(cale, comportament);

        std::string primit;
        std::size_t urmatoareaPauza = 0;
        int cod = -7;
        long long lungime = -7;
        lansator::DetaliuEroare detaliu;
        const bool reusit = http_.Get(
            "http://" + AdresaServer("defecte") + cale, caz.deLa,
            [&](const char* date, unsigned marime) {
                primit.append(date, marime);
                if (urmatoareaPauza < caz.pauze.size() &&
                    static_cast<long long>(primit.size()) >= caz.pauze[urmatoareaPauza]) {
                    EXPECT_EQ(static_cast<long long>(primit.size()), caz.pauze[urmatoareaPauza]);
                    ++urmatoareaPauza;
                    interior_.control.ComutaPauza();
                    if (caz.retrasaImediat) interior_.control.ComutaPauza();
                    ElibereazaOprirea(cale);
                }
                return true;
            },
            cod, lungime, detaliu);
        const std::string eroare = detaliu.Gol() ? "neatins" : lansator::TextDetaliu(detaliu);

        EXPECT_EQ(reusit, caz.reusit);
        EXPECT_EQ(eroare, caz.eroare);
        // The window words the failure in the player's language.
        if (!caz.reusit) {
            EXPECT_NE(detaliu.cod, lansator::CodDetaliu::Necunoscut) << eroare;
        }
        EXPECT_EQ(cod, caz.codHttp);
        EXPECT_EQ(lungime, kMarime - (caz.codHttp == 206 ? caz.deLa : 0));
        EXPECT_EQ(interior_.inceputuri, caz.inceputuri);
        EXPECT_TRUE(OcteteEgale(primit, ContinutSintetic(caz.primulLivrat, caz.livrati)));
        EXPECT_FALSE(interior_.control.InPauza());
        std::vector<std::pair<char, long long>> cereriGazde = caz.cereriGazde;
        if (cereriGazde.empty()) {
            for (long long inceput : caz.inceputuri) cereriGazde.emplace_back('d', inceput);
        }
        const auto cereri = CereriPrimite(cale);
        ASSERT_EQ(cereri.size(), cereriGazde.size());
        for (std::size_t i = 0; i < cereri.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(cereri[i].adresa, AdresaServer(cereriGazde[i].first == 'd' ? "defecte" : "defecte2"));
            EXPECT_EQ(ValoareAntet(cereri[i], "Range"), "bytes=" + std::to_string(cereriGazde[i].second) + "-");
        }
    }
}

TEST_F(HttpCuPauzaTest, DestinatarulOpresteFaraAltaCerere) {
    const std::string cale = CaleUnica(kMarime);
    int blocuri = 0;
    int cod = 0;
    long long lungime = 0;
    std::string eroare = "neatins";
    EXPECT_TRUE(http_.Get(
        "http://" + AdresaServer("defecte") + cale, 0,
        [&](const char*, unsigned) {
            ++blocuri;
            return false;
        },
        cod, lungime, eroare));
    EXPECT_EQ(blocuri, 1);
    EXPECT_EQ(cod, 200);
    EXPECT_EQ(interior_.inceputuri.size(), 1u);
}

TEST_F(HttpCuPauzaTest, PauzaDinainteNuTrimiteNimicPanaLaReluare) {
    const std::string cale = CaleUnica(kMarime);
    std::atomic<bool> reluat{false};
    bool reluatLaPrimaCerere = false;
    interior_.laPornire = [&] { reluatLaPrimaCerere = reluat.load(); };
    interior_.control.ComutaPauza();

    std::string primit;
    int cod = 0;
    long long lungime = 0;
    std::string eroare;
    bool reusit = false;
    std::thread lucrator([&] {
        reusit = http_.Get(
            "http://" + AdresaServer("defecte") + cale, 0,
            [&](const char* date, unsigned marime) {
                primit.append(date, marime);
                return true;
            },
            cod, lungime, eroare);
    });
    // The worker must stay blocked; a wrapper that sent at once would record reluat false.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    reluat = true;
    interior_.control.ComutaPauza();
    lucrator.join();

    EXPECT_TRUE(reluatLaPrimaCerere);
    EXPECT_TRUE(reusit) << eroare;
    EXPECT_TRUE(OcteteEgale(primit, ContinutSintetic(0, kMarime)));
    EXPECT_EQ(interior_.inceputuri, std::vector<long long>{0});
}

}  // namespace
