#include "transport/HttpIntervaleParalele.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ajutor/HttpScriptat.h"
#include "ajutor/OctetiAleatori.h"

namespace lansator::teste {
namespace {

const std::string kUrl = "http://gazda/mare.pak";
// Not a multiple of the 1000-byte piece on purpose of coverage: from offset 0 the last piece is
// 10000 to 10500, only 500 bytes long, while from 2500 the remaining 8000 bytes split into eight
// full pieces.
constexpr long long kMarime = 10500;

RaspunsScriptat Cod(int cod) {
    RaspunsScriptat raspuns;
    raspuns.cod = cod;
    return raspuns;
}

// Pieces of 1000 bytes over 3 connections once 1000 bytes are left: the body below is 11 pieces.
OptiuniIntervale Optiuni() {
    OptiuniIntervale optiuni;
    optiuni.prag = 1000;
    optiuni.bucata = 1000;
    optiuni.conexiuni = 3;
    return optiuni;
}

class HttpIntervaleParaleleTest : public ::testing::Test {
protected:
    void SetUp() override { GazdaNoua({}); }

    // A host that serves the body at kUrl, its first answers scripted.
    void GazdaNoua(const std::vector<RaspunsScriptat>& raspunsuri) {
        // A new host also starts a new request record, so what Intervale() returns belongs to the
        // transfers made since the last GazdaNoua.
        gazda_ = std::make_unique<HttpScriptat>();
        gazda_->Serveste(kUrl, corp_);
        gazda_->Programeaza(kUrl, raspunsuri);
    }

    struct Rezultat {
        bool reusit = false;
        int cod = 0;
        long long lungime = -1;
        std::string eroare;
        std::string primit;
        bool dinAltFir = false;  // a block reached the sink on another thread than the caller's
    };

    // Get of url from deLa; the sink refuses once opresteDupa bytes have arrived (never when < 0).
    Rezultat Cere(const std::string& url, long long deLa, long long opresteDupa = -1, long long marime = kMarime) {
        std::atomic<int> clientiNoi{0};
        const FabricaHttp fabrica = [&] {
            ++clientiNoi;
            return gazda_->Client();
        };
        // The wrapper is built for kUrl, while Get below receives url. Passing a different url is
        // how a test reaches the path for addresses the wrapper was not built for.
        HttpIntervaleParalele http(*gazda_, kUrl, marime, fabrica, Optiuni());
        Rezultat rezultat;
        const std::thread::id apelant = std::this_thread::get_id();
        const FunctieDate laDate = [&](const char* date, unsigned lungime) {
            rezultat.dinAltFir = rezultat.dinAltFir || std::this_thread::get_id() != apelant;
            rezultat.primit.append(date, lungime);
            // The block that reaches the limit is stored first and refused afterwards, so it
            // counts in primit. With a limit of 3000 and blocks that end on 1000-byte boundaries,
            // primit holds exactly 3000 bytes.
            return opresteDupa < 0 || static_cast<long long>(rezultat.primit.size()) < opresteDupa;
        };
        rezultat.reusit = http.Get(url, deLa, laDate, rezultat.cod, rezultat.lungime, rezultat.eroare);
        clientiNoi_ = clientiNoi.load();
        return rezultat;
    }

    // The intervals asked for, sorted by start.
    std::vector<std::pair<long long, long long>> Intervale() const {
        // Each pair is a start and an exclusive end; an end of -1 marks an open-ended request.
        // Sorting is needed because several connections send their requests in no fixed order.
        std::vector<std::pair<long long, long long>> intervale;
        for (const Cerere& cerere : gazda_->Cereri()) intervale.emplace_back(cerere.deLa, cerere.panaLa);
        std::sort(intervale.begin(), intervale.end());
        return intervale;
    }

    const std::string corp_ = OctetiAleatori(kMarime, 7);
    std::unique_ptr<HttpScriptat> gazda_;
    int clientiNoi_ = 0;
};

TEST_F(HttpIntervaleParaleleTest, CorpulSosesteInOrdineDinIntervaleAlaturate) {
    for (const long long deLa : {0LL, 2500LL}) {
        SCOPED_TRACE(deLa);
        GazdaNoua({});
        const Rezultat rezultat = Cere(kUrl, deLa);
        EXPECT_TRUE(rezultat.reusit) << rezultat.eroare;
        // The caller sees the status a single request from deLa would get, 200 from the start and
        // 206 from an offset, however many pieces were fetched.
        EXPECT_EQ(rezultat.cod, deLa > 0 ? 206 : 200);
        EXPECT_EQ(rezultat.lungime, kMarime - deLa);
        EXPECT_TRUE(rezultat.primit == corp_.substr(static_cast<std::size_t>(deLa)));
        EXPECT_FALSE(rezultat.dinAltFir);
        // Three connections take only two clients from the factory, because the client given to
        // the constructor serves as well.
        EXPECT_EQ(clientiNoi_, 2);
        // Every byte asked for once, as closed ranges of one piece each.
        long long urmatorul = deLa;
        // From 2500 the walk is 2500-3500, 3500-4500 and so on up to 9500-10500. A gap, an overlap
        // or a piece asked for twice breaks the match with urmatorul.
        for (const auto& [inceput, sfarsit] : Intervale()) {
            EXPECT_EQ(inceput, urmatorul);
            EXPECT_EQ(sfarsit, std::min(kMarime, inceput + 1000));
            urmatorul = sfarsit;
        }
        EXPECT_EQ(urmatorul, kMarime);
    }
}

TEST_F(HttpIntervaleParaleleTest, GazdaFaraIntervaleDaCorpulPeOConexiune) {
    // One 200 for the first request of each of the three connections. The transfer must then fall
    // back to a single open-ended request from 0, which is the last one recorded.
    GazdaNoua({Cod(200), Cod(200), Cod(200)});
    const Rezultat rezultat = Cere(kUrl, 0);
    EXPECT_TRUE(rezultat.reusit) << rezultat.eroare;
    EXPECT_EQ(rezultat.cod, 200);
    EXPECT_TRUE(rezultat.primit == corp_);
    const Cerere ultima = gazda_->Cereri().back();
    EXPECT_EQ(ultima.deLa, 0);
    EXPECT_EQ(ultima.panaLa, -1);
}

TEST_F(HttpIntervaleParaleleTest, OConexiuneRuptaLasaUnInceputCorectSiEroarea) {
    RaspunsScriptat rupt = Cod(206);
    rupt.rupeDupa = 100;
    // The first three pieces arrive whole and the fourth answer breaks after 100 bytes.
    GazdaNoua({Cod(206), Cod(206), Cod(206), rupt});
    const Rezultat rezultat = Cere(kUrl, 0);
    EXPECT_FALSE(rezultat.reusit);
    EXPECT_EQ(rezultat.eroare, "conexiune intrerupta");
    EXPECT_LT(rezultat.primit.size(), corp_.size());
    EXPECT_TRUE(rezultat.primit == corp_.substr(0, rezultat.primit.size()));
    // The 100 bytes of the broken piece must not reach the sink: pieces are handed over whole, so
    // a partial body ends on a piece boundary.
    EXPECT_EQ(rezultat.primit.size() % 1000, 0u);
}

TEST_F(HttpIntervaleParaleleTest, RaspunsuriCareNuSuntIntervalul) {
    struct Caz {
        const char* nume;
        std::vector<RaspunsScriptat> raspunsuri;  // the first answers for the URL
        bool reusit;
        int cod;
        std::string eroare;
    };
    // A 206 that carries 10 bytes where 1000 were asked for must fail instead of shifting the
    // pieces after it.
    RaspunsScriptat scurt = Cod(206);
    scurt.corp = std::string(10, 'x');
    const std::vector<Caz> cazuri = {
        // Before any byte was handed over the host's status stands.
        {"404 la inceput", {Cod(404), Cod(404), Cod(404)}, true, 404, ""},
        {"416 la inceput", {Cod(416), Cod(416), Cod(416)}, true, 416, ""},
        // Once bytes are in the caller's hands a refusal is a failure it resumes from.
        {"503 mai tarziu", {Cod(206), Cod(206), Cod(206), Cod(206), Cod(206), Cod(503)}, false, 0,
         "HTTP 503 pentru " + kUrl},
        {"interval scurt", {scurt}, false, 0, "interval incomplet"},
    };
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        GazdaNoua(caz.raspunsuri);
        const Rezultat rezultat = Cere(kUrl, 0);
        EXPECT_EQ(rezultat.reusit, caz.reusit);
        if (caz.reusit) {
            EXPECT_EQ(rezultat.cod, caz.cod);
            EXPECT_TRUE(rezultat.primit.empty());
        } else {
            // rfind from position 0 is a prefix test, so the error may carry more text after the
            // expected part. The cod column is not compared for failing rows.
            EXPECT_EQ(rezultat.eroare.rfind(caz.eroare, 0), 0u) << rezultat.eroare;
            EXPECT_TRUE(rezultat.primit == corp_.substr(0, rezultat.primit.size()));
        }
    }
}

// A client that throws where a request would go out.
class ClientCareArunca : public IHttp {
public:
    bool Get(const std::string&, long long, const FunctieDate&, int&, long long&, DetaliuEroare&) override {
        throw std::runtime_error("client stricat");
    }
};

// An exception on a fetching thread fails the transfer with its text instead of ending the program.
TEST_F(HttpIntervaleParaleleTest, ExceptiaUneiConexiuniEsteEsecDeTransfer) {
    ClientCareArunca stricat;
    HttpIntervaleParalele http(stricat, kUrl, kMarime, [] { return std::make_unique<ClientCareArunca>(); },
                               Optiuni());
    std::string primit;
    int cod = 0;
    long long lungime = -1;
    DetaliuEroare eroare;
    const bool reusit = http.Get(kUrl, 0, [&](const char* date, unsigned marime) {
        primit.append(date, marime);
        return true;
    }, cod, lungime, eroare);
    EXPECT_FALSE(reusit);
    EXPECT_EQ(eroare, Detaliu(CodDetaliu::EroareNeasteptataCu, {"client stricat"}));
    EXPECT_EQ(TextDetaliu(eroare), "eroare neasteptata: client stricat");
    EXPECT_TRUE(primit.empty());
}

TEST_F(HttpIntervaleParaleleTest, SinkulCareRefuzaOpresteTotul) {
    const Rezultat rezultat = Cere(kUrl, 0, 3000);
    // A refusal by the sink is the caller's own decision and counts as success, not as a transfer
    // error.
    EXPECT_TRUE(rezultat.reusit);
    EXPECT_EQ(rezultat.primit.size(), 3000u);
    EXPECT_TRUE(rezultat.primit == corp_.substr(0, 3000));
}

TEST_F(HttpIntervaleParaleleTest, CorpuriMiciSiAlteAdreseMergPeOConexiune) {
    struct Caz {
        const char* nume;
        std::string url;
        long long deLa;
    };
    gazda_->Serveste("http://gazda/alt.pak", corp_);
    // Starting at 9501 leaves 999 bytes, one below the threshold of 1000.
    for (const Caz& caz : {Caz{"sub prag", kUrl, kMarime - 999}, Caz{"alta adresa", "http://gazda/alt.pak", 0}}) {
        SCOPED_TRACE(caz.nume);
        // Both rows share one host, so requests are counted relative to those already recorded.
        const std::size_t inainte = gazda_->Cereri().size();
        const Rezultat rezultat = Cere(caz.url, caz.deLa);
        EXPECT_TRUE(rezultat.reusit);
        EXPECT_TRUE(rezultat.primit == corp_.substr(static_cast<std::size_t>(caz.deLa)));
        ASSERT_EQ(gazda_->Cereri().size(), inainte + 1);
        EXPECT_EQ(gazda_->Cereri().back().panaLa, -1);
        EXPECT_EQ(clientiNoi_, 0);
    }
}

}  // namespace
}  // namespace lansator::teste
