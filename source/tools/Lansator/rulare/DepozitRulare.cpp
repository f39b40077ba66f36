/*
 * Puts a content store in front of a run's per-file downloads. The constructor reads the store
 * reference from the manifest, Pregateste fetches the chunks into cache files, and Client and
 * ProgresTransferuri then wrap the transfers' clients and progress callback. Both hand their
 * argument back unchanged until Pregateste has set pregatit_, so it has to come first. What they
 * return holds raw pointers into pregatit_, so this object must outlive it.
 */
#include "rulare/DepozitRulare.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

#include "depozit/CaiDepozit.h"
#include "depozit/HttpDepozit.h"
#include "descarcare/LimitaViteza.h"
#include "disc/CaiLocale.h"
#include "disc/Disc.h"

namespace lansator {

namespace {

// In the game folder: the same volume as the side files, and no game path starts with a dot.
constexpr const char* kPrefixCache = ".lansator-depozit";

// The fetch under the run's speed limit, as the transfers are.
class HttpLimitat : public IHttp {
public:
    HttpLimitat(IHttp& interior, long long octetiPeSecunda, ControlRulare& control)
        : interior_(interior), limita_(octetiPeSecunda), control_(control) {}
    bool Get(const std::string& url, long long deLa, const FunctieDate& laDate, int& codHttp, long long& lungime,
             DetaliuEroare& eroare) override {
        // The wait comes before the data is passed on, so the pace of the callback holds back the
        // reading. When Asteapta returns false, laDate is not called and the false goes back to
        // the inner client.
        return interior_.Get(
            url, deLa,
            [&](const char* date, unsigned marime) { return limita_.Asteapta(marime, control_) && laDate(date, marime); },
            codHttp, lungime, eroare);
    }
    bool GetIntervale(const std::string& url, const std::vector<IntervalOcteti>& intervale, const FunctieDateLa& laDate,
                      int& codHttp, DetaliuEroare& eroare) override {
        return interior_.GetIntervale(
            url, intervale,
            [&](long long pozitie, const char* date, unsigned marime) {
                return limita_.Asteapta(marime, control_) && laDate(pozitie, date, marime);
            },
            codHttp, eroare);
    }

private:
    IHttp& interior_;
    // One limiter for both kinds of request: whole and ranged fetches draw on the same allowance.
    LimitaViteza limita_;
    ControlRulare& control_;
};

}  // namespace

DepozitRulare::DepozitRulare(Disc& disc, const std::string& textManifest, IJurnal& jurnal) : disc_(disc) {
    std::string eroare;
    // A false result with an empty eroare passes silently; only one that carries a reason is
    // logged.
    areDepozit_ = CitesteReferintaDepozit(textManifest, referinta_, eroare);
    if (!areDepozit_ && !eroare.empty()) jurnal.Scrie("depozitul nu se foloseste: " + eroare);
}

DepozitRulare::~DepozitRulare() {
    for (const std::string& cale : fisiereCache_) {
        std::error_code ignorat;
        // A file that cannot be deleted is passed over, so the remaining ones still get their
        // turn.
        disc_.Sterge(cale, ignorat);
    }
}

bool DepozitRulare::Pregateste(IHttp& interior, const std::string& urlBaza,
                               const std::vector<IntrareManifest>& fisiere, const std::string& dosar,
                               const StareLocala& stare, long long limitaViteza, const FunctieProgres& laProgres,
                               ControlRulare& control, IJurnal& jurnal) {
    if (!areDepozit_ || fisiere.empty()) return true;
    HttpLimitat http(interior, limitaViteza, control);
    auto pregatit = std::make_unique<DepozitPregatit>();
    // Restarted from zero so that a second call does not add to the first one's sum.
    instalare_ = 0;
    for (const IntrareManifest& intrare : fisiere) instalare_ += intrare.octeti;
    // Progress of the fetch counts the bytes on the wire, at most ten reports a second.
    const auto inceput = std::chrono::steady_clock::now();
    // One second in the past, so the first report passes the 100 ms gate at once.
    auto raportat = inceput - std::chrono::seconds(1);
    pregatit->laPrimire = [&](long long primiti) {
        const auto acum = std::chrono::steady_clock::now();
        if (!laProgres || acum - raportat < std::chrono::milliseconds(100)) return;
        raportat = acum;
        Progres progres;
        progres.faza = FazaProgres::Descarcare;
        progres.element = kCheieDepozit;
        progres.fisiereTotal = static_cast<std::int32_t>(fisiere.size());
        // The maximum keeps the total from falling below what has arrived. With 1000 bytes to
        // fetch, 1200 received and 500 left to the per-file path, the total is 1700 and the done
        // part 1200.
        progres.octetiTotal = std::max(pregatit->octetiDeAdus, primiti) + pregatit->octetiNeacoperiti;
        progres.octetiFacuti = primiti;
        progres.octetiInstalare = instalare_;
        const double secunde = std::chrono::duration<double>(acum - inceput).count();
        progres.viteza = secunde > 0 ? static_cast<double>(primiti) / secunde : 0.0;
        laProgres(progres);
    };
    std::string eroare;
    const bool reusit = PregatesteDepozit(disc_, http, urlBaza, referinta_, fisiere, CaleLocala(dosar, kPrefixCache),
                                          *pregatit, eroare, jurnal,
                                          FisiereLocale{dosar, &stare, [&control] { return !control.Anulat(); }});
    // The last figures, whatever the rate.
    raportat = inceput - std::chrono::seconds(1);
    // Called directly with the final wire count; a null laProgres is still handled inside.
    pregatit->laPrimire(pregatit->octetiRetea);
    // The lambda refers to locals of this call, while the object may live on in pregatit_, so it
    // is dropped before the return.
    pregatit->laPrimire = nullptr;
    // Taken over before the result is looked at: the destructor then also removes what a failed or
    // cancelled fetch left behind.
    fisiereCache_ = pregatit->fisiereCache;
    if (!reusit) {
        // Cancellation is told apart first, as a stopped fetch also ends up here and must end the
        // run instead of starting the per-file downloads.
        if (control.Anulat()) return false;
        jurnal.Scrie("depozitul nu se foloseste: " + eroare + "; fisierele se descarca unul cate unul");
        return true;
    }
    if (control.Anulat()) return false;
    // With no covered entry pregatit_ stays null, and the transfers run with their own clients and
    // figures.
    if (!pregatit->dupaUrl.empty()) pregatit_ = std::move(pregatit);
    return true;
}

FunctieProgres DepozitRulare::ProgresTransferuri(FunctieProgres laProgres) {
    // Without a prepared store the transfers' own byte counts are already the right ones.
    if (!pregatit_ || !laProgres) return laProgres;
    long long acoperiti = 0;  // the installed bytes the cache holds for the transfers
    for (const auto& [url, marime] : pregatit_->marimi) acoperiti += marime;
    struct Viteza {
        std::mutex lacat;
        std::chrono::steady_clock::time_point moment = std::chrono::steady_clock::now();
        long long octeti = 0;
        double valoare = 0.0;
    };
    // Shared, because a std::function must be copyable and a mutex is not; copies of the callback
    // then also measure one common speed.
    auto viteza = std::make_shared<Viteza>();
    DepozitPregatit* pregatit = pregatit_.get();
    const long long primiti = pregatit->octetiRetea;
    // Starting from the fetch's bytes keeps them out of the first speed measured for the
    // transfers.
    viteza->octeti = primiti;
    const long long instalare = instalare_;
    // The wire bytes go on from the fetch's: those the transfers take from the network are added
    // to the bytes done, and to the total the entries the cache does not hold (less what their
    // old copies give) and the network bytes of covered entries that fell back to it.
    return [laProgres = std::move(laProgres), pregatit, primiti, acoperiti, instalare, viteza](const Progres& progres) {
        Progres peRetea = progres;
        peRetea.octetiFacuti = primiti + pregatit->octetiDinRetea.load();
        // Example: 300 bytes fetched, 1000 planned by the transfers, 800 of them covered and 50
        // for covered entries that fell back. faraCache is 200 and the total 300 + 200 + 50 = 550.
        // The clamp at zero covers a planned total smaller than the covered sum.
        const long long faraCache = std::max(0LL, progres.octetiTotal - acoperiti);
        // At least the bytes done, so progress cannot pass 100 percent.
        peRetea.octetiTotal = std::max<long long>(peRetea.octetiFacuti,
                                                  primiti + faraCache + pregatit->octetiReteaAcoperite.load());
        peRetea.octetiInstalare = instalare;
        {
            const std::lock_guard<std::mutex> blocare(viteza->lacat);
            const auto acum = std::chrono::steady_clock::now();
            const double secunde = std::chrono::duration<double>(acum - viteza->moment).count();
            // Measured over windows of a second or more: 5,000,000 new bytes in 2 s give
            // 2,500,000. In between the last value is repeated, which is 0 during the first
            // window.
            if (secunde >= 1.0) {
                viteza->valoare = static_cast<double>(peRetea.octetiFacuti - viteza->octeti) / secunde;
                viteza->moment = acum;
                viteza->octeti = peRetea.octetiFacuti;
            }
            peRetea.viteza = viteza->valoare;
        }
        // Outside the lock, so a slow receiver does not hold up another thread's report. The
        // receiver may therefore be entered by several threads at once if the transfers report
        // that way.
        laProgres(peRetea);
    };
}

FunctieClientHttp DepozitRulare::Client(FunctieClientHttp interior) {
    if (!pregatit_) return interior;
    DepozitPregatit* pregatit = pregatit_.get();
    return [interior = std::move(interior), pregatit, &disc = disc_]() -> std::unique_ptr<IHttp> {
        std::unique_ptr<IHttp> client = interior();
        // A null client is passed through, leaving the caller to see the failure as it would
        // without the store.
        if (!client) return client;
        return std::make_unique<HttpDepozit>(disc, std::move(client), *pregatit);
    };
}

}  // namespace lansator
