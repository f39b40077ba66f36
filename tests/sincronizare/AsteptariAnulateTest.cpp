// The driver's long waits end at the cancel itself: each would last far longer than the test
// waits for the run to end, and the log tells which way the wait ended.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/HttpScriptat.h"
#include "ajutor/IntrareServita.h"
#include "ajutor/JurnalInregistrat.h"
#include "ajutor/OctetiAleatori.h"
#include "comun/ControlRulare.h"
#include "disc/CaiLocale.h"
#include "sha256/Sha256.h"
#include "sincronizare/Sincronizare.h"

namespace lansator {
namespace {

// Far more than any wait of the tests below needs once cancelled.
constexpr std::chrono::minutes kSfarsitAsteptat{2};

class AsteptariAnulateTest : public ::testing::Test {
protected:
    AsteptariAnulateTest() : corp_(teste::OctetiAleatori(64 * 1024, 41)) {
        const IntrareManifest intrare = teste::ServesteIntrarea(http_, "a.bin", "http://gazda/date/a.bin", corp_);
        plan_.fisiere.push_back(intrare);
        plan_.octetiTotal = intrare.octeti;
    }

    // Runs the plan on a thread of its own; the run's end is the future's. client: the
    // transfer's, when not http_'s.
    std::future<RezultatSincronizare> Porneste(Disc& disc, OptiuniTransfer optiuni) {
        if (!optiuni.client) optiuni.client = [this] { return http_.Client(); };
        optiuni.transferuri = 1;
        return std::async(std::launch::async, [this, &disc, optiuni] {
            return Sincronizeaza(disc, optiuni, dosar_.Cale(), "1", plan_, stare_, true, nullptr, &control_, jurnal_);
        });
    }

    const std::string corp_;
    teste::DosarTemporar dosar_;
    teste::HttpScriptat http_;
    teste::JurnalInregistrat jurnal_;
    Plan plan_;
    StareLocala stare_;
    ControlRulare control_;
};

// A client that tells when a request is under way, every look of the run at its token before
// the bytes passed: the first block then waits on the speed limit alone.
class ClientSemnalat : public IHttp {
public:
    ClientSemnalat(std::unique_ptr<IHttp> interior, std::promise<void>& inceput)
        : interior_(std::move(interior)), inceput_(inceput) {}
    bool Get(const std::string& url, long long deLa, const FunctieDate& laDate, int& codHttp, long long& lungime,
             DetaliuEroare& eroare) override {
        inceput_.set_value();
        return interior_->Get(url, deLa, laDate, codHttp, lungime, eroare);
    }

private:
    std::unique_ptr<IHttp> interior_;
    std::promise<void>& inceput_;
};

TEST_F(AsteptariAnulateTest, LimitaDeVitezaNuTineRulareaDupaAnulare) {
    // One byte a second: the first block alone would wait for hours.
    std::promise<void> inceput;
    OptiuniTransfer optiuni;
    optiuni.limitaViteza = 1;
    optiuni.client = [this, &inceput] { return std::make_unique<ClientSemnalat>(http_.Client(), inceput); };
    std::future<RezultatSincronizare> rulare = Porneste(teste::DiscSimplu(), optiuni);
    inceput.get_future().wait();
    control_.Anuleaza();
    ASSERT_EQ(rulare.wait_for(kSfarsitAsteptat), std::future_status::ready);
    const RezultatSincronizare rezultat = rulare.get();
    EXPECT_TRUE(rezultat.anulat);
    EXPECT_FALSE(rezultat.reusit);
    EXPECT_EQ(stare_.fisiere.count("a.bin"), 0u);
}

// A target another program holds for as long as the test lasts: every rename of it is refused.
class DiscCuTintaTinuta : public Disc {
public:
    explicit DiscCuTintaTinuta(std::string tinta) : tinta_(std::move(tinta)) {}
    bool Redenumeste(const std::string& din, const std::string& in, std::error_code& eroare) override {
        if (in != tinta_) return Disc::Redenumeste(din, in, eroare);
        eroare = std::make_error_code(std::errc::device_or_resource_busy);
        return false;
    }
    bool RedenumesteDeschis(std::FILE*, const std::string&, const std::string&, std::error_code& eroare) override {
        eroare = std::make_error_code(std::errc::device_or_resource_busy);
        return false;
    }
    bool TinutaDeschisa(const std::string& cale) override {
        if (cale == tinta_) {
            std::call_once(primaProba_, [this] { probat_.set_value(); });
            return true;
        }
        return false;
    }
    std::future<void> Probat() { return probat_.get_future(); }

private:
    const std::string tinta_;
    std::once_flag primaProba_;
    std::promise<void> probat_;
};

TEST_F(AsteptariAnulateTest, AsteptareaUnuiFisierTinutSeIncheieLaAnulare) {
    DiscCuTintaTinuta disc(CaleLocala(dosar_.Cale(), "a.bin"));
    std::future<void> probat = disc.Probat();
    teste::JurnalDiscInregistrat jurnalDisc(disc);
    std::future<RezultatSincronizare> rulare = Porneste(disc, OptiuniTransfer());
    // The placement waits up to 15 s for the file to be let go; it has looked once.
    probat.wait();
    control_.Anuleaza();
    ASSERT_EQ(rulare.wait_for(kSfarsitAsteptat), std::future_status::ready);
    const RezultatSincronizare rezultat = rulare.get();
    EXPECT_FALSE(rezultat.reusit);
    const std::vector<std::string> evenimente = jurnalDisc.Evenimente();
    ASSERT_FALSE(evenimente.empty());
    EXPECT_EQ(evenimente.back(), "a.bin: asteptare anulata; fisierul lateral ramane");
    EXPECT_TRUE(teste::CitesteFisier(dosar_.Fisier("a.bin.tmp")) == corp_);
}

}  // namespace
}  // namespace lansator
