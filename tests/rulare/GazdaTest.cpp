/*
 * Answers requests from memory in place of a network. A test fills the host with bodies, silent
 * URLs, a block hook and a pause; Client then hands out a ClientTest that keeps references to the
 * host and to the run's control, so both must outlive it. Each Get records its URL, copies what it
 * needs under the host's one mutex, then delivers the body in blocks with the mutex released.
 */
#include "rulare/GazdaTest.h"

#include <algorithm>
#include <thread>

namespace lansator::teste {

class ClientTest : public IHttp {
public:
    ClientTest(GazdaTest& gazda, ControlRulare& control) : gazda_(gazda), control_(control) {}

    bool Get(const std::string& url, long long deLa, const FunctieDate& laDate, int& codHttp, long long& lungime,
             DetaliuEroare& eroare) override {
        std::string corp;
        bool agatat = false;
        bool gasit = false;
        std::function<void(const std::string&, long long)> laBloc;
        std::chrono::milliseconds pauza{0};
        {
            // Get works on copies, so a Serveste during a transfer changes later requests only,
            // and the hook may call the host's own methods without locking a mutex its thread
            // already holds.
            const std::lock_guard<std::mutex> blocare(gazda_.lacat_);
            gazda_.cereri_.push_back(url);
            agatat = gazda_.agatate_.count(url) != 0;
            const auto corpGasit = gazda_.corpuri_.find(url);
            gasit = corpGasit != gazda_.corpuri_.end();
            if (gasit) corp = corpGasit->second;
            laBloc = gazda_.laBloc_;
            pauza = gazda_.pauza_;
        }
        if (agatat) {
            // As long as a real host may keep a connection silent; the stop token ends it.
            control_.Asteapta(std::chrono::minutes(2));
            eroare = Detaliu(CodDetaliu::Anulat);
            return false;
        }
        if (control_.Anulat()) {
            eroare = Detaliu(CodDetaliu::Anulat);
            return false;
        }
        if (!gasit) {
            codHttp = 404;
            lungime = 0;
            return true;
        }
        // An offset equal to the body's size is not refused: it gets 206 with length 0 and no
        // block.
        if (deLa > static_cast<long long>(corp.size())) {
            codHttp = 416;
            lungime = 0;
            return true;
        }
        codHttp = deLa > 0 ? 206 : 200;
        lungime = static_cast<long long>(corp.size()) - deLa;
        constexpr long long kBloc = 65536;
        // A 150000-byte body asked from 0 goes out as 65536, 65536 and 18928 bytes, and the hook
        // sees 0, 65536 and 131072.
        for (long long pozitie = deLa; pozitie < static_cast<long long>(corp.size()); pozitie += kBloc) {
            if (laBloc) laBloc(url, pozitie - deLa);
            if (pauza.count() > 0) std::this_thread::sleep_for(pauza);
            const long long marime = std::min<long long>(kBloc, static_cast<long long>(corp.size()) - pozitie);
            // A receiver that refuses a block ends the body without a transport error. The loop
            // does not look at control_, so a cancel in mid-body takes effect through this
            // refusal.
            if (!laDate(corp.data() + pozitie, static_cast<unsigned>(marime))) return true;
        }
        return true;
    }

    GazdaRezerva GazdaRaspuns() const override { return GazdaRezerva{"gazda", true}; }

private:
    GazdaTest& gazda_;
    ControlRulare& control_;
};

void GazdaTest::Serveste(const std::string& url, std::string corp) {
    const std::lock_guard<std::mutex> blocare(lacat_);
    corpuri_[url] = std::move(corp);
}

void GazdaTest::Agata(const std::string& url) {
    const std::lock_guard<std::mutex> blocare(lacat_);
    agatate_.insert(url);
}

void GazdaTest::LaBloc(std::function<void(const std::string& url, long long livrati)> laBloc) {
    const std::lock_guard<std::mutex> blocare(lacat_);
    laBloc_ = std::move(laBloc);
}

void GazdaTest::PauzaPeBloc(std::chrono::milliseconds pauza) {
    const std::lock_guard<std::mutex> blocare(lacat_);
    pauza_ = pauza;
}

std::vector<std::string> GazdaTest::Cereri() const {
    const std::lock_guard<std::mutex> blocare(lacat_);
    return cereri_;
}

bool GazdaTest::Cerut(const std::string& url) const {
    const std::lock_guard<std::mutex> blocare(lacat_);
    return std::find(cereri_.begin(), cereri_.end(), url) != cereri_.end();
}

std::unique_ptr<IHttp> GazdaTest::Client(ControlRulare& control) { return std::make_unique<ClientTest>(*this, control); }

}  // namespace lansator::teste
