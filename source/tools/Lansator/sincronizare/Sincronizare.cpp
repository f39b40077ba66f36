#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "blocuri/DescarcarePeBlocuri.h"
#include "comun/NumeWindows.h"
#include "descarcare/LimitaViteza.h"
#include "disc/CaiLocale.h"
#include "sincronizare/ElementeInZbor.h"
#include "sincronizare/Sincronizare.h"
#include "sincronizare/SincronizareComuna.h"
#include "sincronizare/SpatiuLiber.h"
#include "transport/HttpCuPauza.h"
#include "transport/HttpIntervaleParalele.h"

namespace lansator {
namespace {

constexpr int kFaraEsec = -1;
constexpr unsigned kConexiuniFisierMare = 4;  // ranges of one large entry fetched at once

// Transfers write to the log at once.
class JurnalComun : public IJurnal {
public:
    explicit JurnalComun(IJurnal& interior) : interior_(interior) {}
    void Scrie(const std::string& eveniment) noexcept override {
        const std::lock_guard<std::mutex> blocare(lacat_);
        interior_.Scrie(eveniment);
    }

private:
    IJurnal& interior_;
    std::mutex lacat_;
};

// The detail of an exception that reached a transfer.
DetaliuEroare DetaliuExceptie(const std::exception_ptr& exceptie) {
    try {
        std::rethrow_exception(exceptie);
    } catch (const std::exception& eroare) {
        return Detaliu(CodDetaliu::EroareNeasteptataCu, {eroare.what()});
    } catch (...) {
        return Detaliu(CodDetaliu::EroareNeasteptata);
    }
}

long long CeasNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class Transferuri {
public:
    Transferuri(Disc& disc, const OptiuniTransfer& optiuni, const std::string& radacina, Plan& plan, StareLocala& stare,
                const FunctieProgres& laProgres, ControlRulare* control, IJurnal& jurnal)
        : disc_(disc),
          optiuni_(optiuni),
          radacina_(radacina),
          plan_(plan),
          laProgres_(laProgres),
          control_(control),
          jurnal_(jurnal),
          limita_(optiuni.limitaViteza),
          // A target another program holds is waited for until the run is cancelled.
          lot_(disc, radacina, stare, kFireGolire,
               [control](int milisecunde) {
                   if (control != nullptr) return control->Asteapta(std::chrono::milliseconds(milisecunde));
                   std::this_thread::sleep_for(std::chrono::milliseconds(milisecunde));
                   return true;
               }),
          permise_(std::clamp(optiuni.transferuri, 1u, kTransferuriMaxime)),
          prezenti_(permise_, 0),
          refolositiInZbor_(permise_, 0),
          ceas_(optiuni.ceas ? optiuni.ceas : FunctieCeas(CeasNs)),
          momentEsantion_(ceas_()) {}

    // Downloads the plan; rezultat then holds what was placed and the failure that ended the run.
    void Executa(RezultatSincronizare& rezultat);

private:
    // A transfer's thread: nothing leaves it. An exception ends the run as the failure of the
    // entry in hand (of none, when it came before the transfer took one).
    void Transfera(unsigned fir) noexcept;
    void TransferaIntrari(unsigned fir, std::optional<std::size_t>& inLucru);
    // With lacat_ held: the next entry this transfer may take, or none when it is to stop.
    std::optional<std::size_t> Urmatoarea(std::unique_lock<std::mutex>& blocare, unsigned fir);
    void Termina(unsigned fir, std::size_t index, const RezultatDescarcare& descarcare, const RaportBlocuri& raport);
    void Raporteaza(unsigned fir, std::size_t index, long long prezenti);
    bool IncheieLotulCurent();
    void Opreste();
    // A request waits while as many as permise_ are open; false when the run stopped meanwhile.
    bool Deschide();
    // refuz: why the host turned the request away (a 503 or a connection that failed), or empty.
    void Inchide(const std::string& refuz);

    // The transfer's own client, seen through the speed limit and the host's refusals.
    class Client : public IHttp {
    public:
        Client(Transferuri& rulare, std::unique_ptr<IHttp> interior)
            : rulare_(rulare), interior_(std::move(interior)) {}
        bool Get(const std::string& url, long long deLa, const FunctieDate& laDate, int& codHttp, long long& lungime,
                 DetaliuEroare& eroare) override {
            const FunctieDate limitat = Limitat(laDate);
            return Cere(url, codHttp, eroare,
                        [&] { return interior_->Get(url, deLa, limitat, codHttp, lungime, eroare); });
        }
        bool GetInterval(const std::string& url, long long deLa, long long panaLa, const FunctieDate& laDate,
                         int& codHttp, long long& lungime, DetaliuEroare& eroare) override {
            const FunctieDate limitat = Limitat(laDate);
            return Cere(url, codHttp, eroare,
                        [&] { return interior_->GetInterval(url, deLa, panaLa, limitat, codHttp, lungime, eroare); });
        }
        bool GetIntervale(const std::string& url, const std::vector<IntervalOcteti>& intervale,
                          const FunctieDateLa& laDate, int& codHttp, DetaliuEroare& eroare) override {
            const FunctieDateLa limitat = [&](long long pozitie, const char* date, unsigned marime) {
                rulare_.limita_.Asteapta(marime, rulare_.oprire_);
                return laDate(pozitie, date, marime);
            };
            return Cere(url, codHttp, eroare,
                        [&] { return interior_->GetIntervale(url, intervale, limitat, codHttp, eroare); });
        }

    private:
        FunctieDate Limitat(const FunctieDate& laDate) {
            return [this, &laDate](const char* date, unsigned marime) {
                rulare_.limita_.Asteapta(marime, rulare_.oprire_);
                return laDate(date, marime);
            };
        }

        template <typename Cerere>
        bool Cere(const std::string& url, const int& codHttp, DetaliuEroare& eroare, const Cerere& cerere) {
            if (!rulare_.Deschide()) {
                eroare = Detaliu(CodDetaliu::Anulat);
                return false;
            }
            const bool reusit = cerere();
            const bool stopat = rulare_.oprire_.Anulat() || (rulare_.control_ != nullptr && rulare_.control_->Oprit());
            rulare_.Inchide(reusit ? (codHttp == 503 ? "HTTP 503 de la " + url : std::string())
                                   : (stopat ? std::string() : TextDetaliu(eroare)));
            return reusit;
        }

    private:
        Transferuri& rulare_;
        std::unique_ptr<IHttp> interior_;
    };

    // A client with everything between it and the engine: the host's limits, the run's pause and
    // the transfers' stop.
    class Lant : public IHttp {
    public:
        Lant(Transferuri& rulare, std::unique_ptr<IHttp> interior)
            : client_(rulare, std::move(interior)),
              cuPauza_(rulare.control_ != nullptr ? std::make_unique<HttpCuPauza>(&client_, *rulare.control_)
                                                  : nullptr),
              exterior_(cuPauza_ ? static_cast<IHttp*>(cuPauza_.get()) : &client_, rulare.oprire_) {}
        bool Get(const std::string& url, long long deLa, const FunctieDate& laDate, int& codHttp, long long& lungime,
                 DetaliuEroare& eroare) override {
            return exterior_.Get(url, deLa, laDate, codHttp, lungime, eroare);
        }
        bool GetInterval(const std::string& url, long long deLa, long long panaLa, const FunctieDate& laDate,
                         int& codHttp, long long& lungime, DetaliuEroare& eroare) override {
            return exterior_.GetInterval(url, deLa, panaLa, laDate, codHttp, lungime, eroare);
        }
        bool GetIntervale(const std::string& url, const std::vector<IntervalOcteti>& intervale,
                          const FunctieDateLa& laDate, int& codHttp, DetaliuEroare& eroare) override {
            return exterior_.GetIntervale(url, intervale, laDate, codHttp, eroare);
        }
        GazdaRezerva GazdaRaspuns() const override { return exterior_.GazdaRaspuns(); }

    private:
        Client client_;
        std::unique_ptr<HttpCuPauza> cuPauza_;
        HttpCuPauza exterior_;
    };

    // A new client from the run's factory, wrapped; null (with why in eroare) when it made none.
    std::unique_ptr<IHttp> ClientNou(std::string& eroare);

    Disc& disc_;
    const OptiuniTransfer& optiuni_;
    const std::string& radacina_;
    Plan& plan_;
    const FunctieProgres& laProgres_;
    ControlRulare* control_;
    JurnalComun jurnal_;
    // Cancelled when the run is cancelled or an entry failed: the transfers stop at their next block.
    ControlRulare oprire_;
    LimitaViteza limita_;

    std::mutex lacat_;  // guards everything below, the batch and the state
    std::condition_variable schimbare_;
    LotPunere lot_;
    std::chrono::steady_clock::time_point momentLot_;
    unsigned permise_;  // transfers allowed from now on
    unsigned active_ = 0;    // transfers not yet ended
    unsigned deschise_ = 0;  // requests open
    std::size_t urmatoarea_ = 0;
    std::unordered_set<std::string> inZbor_;  // targets being downloaded, by CheieNumeWindows
    ElementeInZbor numite_;                   // the entries in flight, for the name progress shows
    std::vector<long long> prezenti_;         // bytes in each transfer's side file
    std::vector<long long> refolositiInZbor_;  // bytes each transfer's entry takes from an older copy
    long long octetiGata_ = 0;                // downloaded for the finished entries
    long long refolositiGata_ = 0;            // taken from older copies by the finished entries
    long long raportat_ = 0;
    std::int32_t terminate_ = 0;
    FunctieCeas ceas_;
    long long momentEsantion_;
    long long octetiEsantion_ = 0;
    double viteza_ = 0.0;
    bool oprita_ = false;  // no entry is started any more
    int esec_ = kFaraEsec;  // index of the entry that ended the run
    RezultatDescarcare rezultatEsec_;
    bool anulata_ = false;
    bool lotEsuat_ = false;
    std::exception_ptr exceptie_;  // the first that reached a transfer
    std::optional<std::size_t> indexExceptie_;
    RezultatSincronizare pus_;  // what the batches placed, and a placement's failure
};

void Transferuri::Opreste() {
    oprita_ = true;
    oprire_.Anuleaza();
    schimbare_.notify_all();
}

bool Transferuri::Deschide() {
    std::unique_lock<std::mutex> blocare(lacat_);
    schimbare_.wait(blocare, [this] { return deschise_ < permise_ || oprire_.Anulat(); });
    if (oprire_.Anulat()) return false;
    ++deschise_;
    return true;
}

void Transferuri::Inchide(const std::string& refuz) {
    const std::lock_guard<std::mutex> blocare(lacat_);
    // Halved at each refusal while several are open: the host tells how many it tolerates.
    if (!refuz.empty() && deschise_ > 1 && permise_ > 1) {
        permise_ = std::min(permise_, std::max(1u, deschise_ / 2));
        jurnal_.Scrie("gazda refuza transferurile simultane (" + refuz + "); continui cu " + std::to_string(permise_));
    }
    --deschise_;
    schimbare_.notify_all();
}

bool Transferuri::IncheieLotulCurent() {
    if (IncheieLotul(lot_, pus_, jurnal_)) return true;
    lotEsuat_ = true;
    Opreste();
    return false;
}

std::optional<std::size_t> Transferuri::Urmatoarea(std::unique_lock<std::mutex>& blocare, unsigned fir) {
    for (;;) {
        if (control_ != nullptr && control_->Anulat() && !oprita_) Opreste();
        if (oprita_ || fir >= permise_ || urmatoarea_ >= plan_.fisiere.size()) return std::nullopt;
        const std::string tinta = CheieNumeWindows(CaleLocala(radacina_, plan_.fisiere[urmatoarea_]));
        // One target named twice (in two cases) is downloaded by one transfer after the other.
        if (inZbor_.count(tinta) != 0) {
            schimbare_.wait(blocare);
            continue;
        }
        // A second download of a waiting target would replace its side file.
        if (lot_.Contine(tinta) && !IncheieLotulCurent()) return std::nullopt;
        inZbor_.insert(tinta);
        numite_.Incepe(urmatoarea_);
        return urmatoarea_++;
    }
}

void Transferuri::Raporteaza(unsigned fir, std::size_t index, long long prezenti) {
    prezenti_[fir] = prezenti;
    if (!laProgres_) return;
    const long long total = octetiGata_ + std::accumulate(prezenti_.begin(), prezenti_.end(), 0LL);
    const long long refolositi =
        refolositiGata_ + std::accumulate(refolositiInZbor_.begin(), refolositiInZbor_.end(), 0LL);
    // An entry that restarts from zero takes back bytes already shown.
    raportat_ = std::max(raportat_, total);
    const long long acum = ceas_();
    if (acum - momentEsantion_ >= kFereastraViteza) {
        viteza_ = static_cast<double>(raportat_ - octetiEsantion_) / (static_cast<double>(acum - momentEsantion_) / 1e9);
        momentEsantion_ = acum;
        octetiEsantion_ = raportat_;
    }
    Progres progres;
    progres.faza = FazaProgres::Descarcare;
    progres.element = plan_.fisiere[numite_.Numit(index)].cale;
    progres.alteInZbor = numite_.Altele();
    progres.fisierCurent = terminate_;
    progres.fisiereTotal = static_cast<std::int32_t>(plan_.fisiere.size());
    progres.octetiFacuti = raportat_;
    progres.octetiRefolositi = refolositi;
    progres.octetiTotal = plan_.octetiTotal - refolositi;
    progres.viteza = viteza_;
    laProgres_(progres);
}

void Transferuri::Termina(unsigned fir, std::size_t index, const RezultatDescarcare& descarcare,
                     const RaportBlocuri& raport) {
    const IntrareManifest& intrare = plan_.fisiere[index];
    inZbor_.erase(CheieNumeWindows(CaleLocala(radacina_, intrare)));
    numite_.Termina(index);
    prezenti_[fir] = 0;
    refolositiInZbor_[fir] = 0;
    schimbare_.notify_all();
    if (descarcare.cod == Reusit) {
        octetiGata_ += intrare.octeti - raport.refolositi;
        refolositiGata_ += raport.refolositi;
        pus_.octetiRefolositi += raport.refolositi;
        ++terminate_;
        Raporteaza(fir, index, 0);
        const auto acum = std::chrono::steady_clock::now();
        if (lot_.Fisiere() == 1) momentLot_ = acum;
        if (lot_.Fisiere() >= kFisiereLot || lot_.Octeti() >= kOctetiLot || acum - momentLot_ >= kDurataLot)
            IncheieLotulCurent();
        return;
    }
    // Entries stopped because another failed are not the run's cause; of the entries cut by a
    // cancel (seen by the transfer before the watch passed it on, or after), the first in the
    // plan is named.
    const bool oprita = oprire_.Anulat() || (control_ != nullptr && control_->Anulat());
    if (oprita) {
        if (control_ == nullptr || !control_->Anulat()) return;
        if (esec_ != kFaraEsec && (!anulata_ || static_cast<int>(index) > esec_)) return;
    } else {
        JurnalizeazaEsecul(jurnal_, intrare.cale, descarcare);
    }
    anulata_ = oprita;
    esec_ = static_cast<int>(index);
    rezultatEsec_ = descarcare;
    Opreste();
}

void Transferuri::Transfera(unsigned fir) noexcept {
    std::optional<std::size_t> inLucru;
    try {
        TransferaIntrari(fir, inLucru);
    } catch (...) {
        const std::exception_ptr exceptie = std::current_exception();
        const std::lock_guard<std::mutex> blocare(lacat_);
        if (!exceptie_) {
            exceptie_ = exceptie;
            indexExceptie_ = inLucru;
        }
        Opreste();
    }
    const std::lock_guard<std::mutex> blocare(lacat_);
    --active_;
    schimbare_.notify_all();
}

void Transferuri::TransferaIntrari(unsigned fir, std::optional<std::size_t>& inLucru) {
    std::string eroareClient;
    const std::unique_ptr<IHttp> http = ClientNou(eroareClient);
    // A large entry takes further connections, within the same limits, for its ranges.
    const FabricaHttp fabrica = [this] {
        std::string ignorata;
        return ClientNou(ignorata);
    };
    OptiuniIntervale intervale;
    intervale.conexiuni = std::min(kConexiuniFisierMare, std::clamp(optiuni_.transferuri, 1u, kTransferuriMaxime));

    // A cancel that came before the wait stops it at once; one during it, through oprire_.
    const FunctieAsteptare asteapta = [this](int milisecunde) {
        if (control_ != nullptr && control_->Anulat()) return false;
        return oprire_.Asteapta(std::chrono::milliseconds(milisecunde));
    };
    // Local work (hashing, copying from an old copy) pauses with the run and stops with the transfers.
    const FunctieContinuare continua = [this] {
        return (control_ == nullptr || control_->AsteaptaContinuarea()) && !oprire_.Anulat();
    };
    const FunctiePunere puneInLot = [this](const IntrareManifest& intrare, const std::string& tinta,
                                           const std::string& lateral, Fisier deschis) {
        const std::lock_guard<std::mutex> blocare(lacat_);
        lot_.Adauga(intrare, tinta, lateral, std::move(deschis));
        return RezultatDescarcare();
    };
    std::unique_lock<std::mutex> blocare(lacat_);
    for (std::optional<std::size_t> index; (index = Urmatoarea(blocare, fir));) {
        inLucru = index;
        const IntrareManifest& intrare = plan_.fisiere[*index];
        RezultatDescarcare descarcare;
        RaportBlocuri raport;
        if (!http) {
            descarcare.cod = EroareTransfer;
            descarcare.detaliu = Detaliu(CodDetaliu::ClientHttpNecreat, {intrare.cale + eroareClient});
        } else {
            Raporteaza(fir, *index, 0);
            blocare.unlock();
            // deFacut: the bytes to download, less than the size when an older copy is reused.
            const FunctieProgresFisier laProgresFisier = [&](long long prezenti, long long deFacut) {
                const std::lock_guard<std::mutex> blocareRaport(lacat_);
                refolositiInZbor_[fir] = intrare.octeti - deFacut;
                Raporteaza(fir, *index, prezenti);
            };
            HttpIntervaleParalele paralel(*http, intrare.url, intrare.octeti, fabrica, intervale);
            descarcare = IncearcaDescarcareaPeBlocuri(disc_, paralel, intrare, radacina_, laProgresFisier, asteapta,
                                                      continua, puneInLot, raport, jurnal_);
            blocare.lock();
        }
        Termina(fir, *index, descarcare, raport);
        inLucru.reset();
    }
}

std::unique_ptr<IHttp> Transferuri::ClientNou(std::string& eroare) {
    std::unique_ptr<IHttp> propriu;
    try {
        if (optiuni_.client) propriu = optiuni_.client();
    } catch (const std::exception& exceptie) {
        eroare = std::string(": ") + exceptie.what();
    }
    if (!propriu) return nullptr;
    return std::make_unique<Lant>(*this, std::move(propriu));
}

void Transferuri::Executa(RezultatSincronizare& rezultat) {
    unsigned transferuri = 0;  // permise_ changes as soon as the first transfers run
    {
        const std::lock_guard<std::mutex> blocare(lacat_);
        transferuri = permise_;
        active_ = transferuri;
    }
    // The cancel stops the transfers from the cancelling thread: oprire_ ends their blocks and
    // their waits at once, and every wait on schimbare_ looks at it. Without lacat_, which the
    // cancelling thread may hold (a progress report cancels), or a batch may hold while it
    // flushes; a transfer that missed the wake-up is woken by the one it waits for, which stops
    // at its next block. The transfers themselves then note the stop (Urmatoarea, Termina).
    InregistrareAnulare laAnulare;
    if (control_ != nullptr) {
        laAnulare = control_->LaAnulare([this] {
            oprire_.Anuleaza();
            schimbare_.notify_all();
        });
    }
    // The calling thread is a transfer too.
    std::vector<std::thread> fire;
    try {
        fire.reserve(transferuri - 1);
        for (unsigned fir = 1; fir < transferuri; ++fir) fire.emplace_back([this, fir] { Transfera(fir); });
    } catch (...) {
        // Fewer threads only make it slower.
        const std::lock_guard<std::mutex> blocare(lacat_);
        active_ -= transferuri - 1 - static_cast<unsigned>(fire.size());
        permise_ = std::min(permise_, static_cast<unsigned>(fire.size()) + 1);
    }
    Transfera(0);
    for (std::thread& fir : fire) fir.join();

    const std::lock_guard<std::mutex> blocare(lacat_);
    const bool pus = IncheieLotul(lot_, pus_, jurnal_) && !lotEsuat_;
    rezultat = pus_;
    if (!pus) return;
    if (exceptie_) {
        rezultat.cod = EroareTransfer;
        rezultat.detaliu = DetaliuExceptie(exceptie_);
        rezultat.caleEsuata = indexExceptie_ ? plan_.fisiere[*indexExceptie_].cale : radacina_;
        JurnalizeazaEsecul(jurnal_, rezultat.caleEsuata, RezultatDescarcare{rezultat.cod, rezultat.detaliu, 0});
        return;
    }
    if (esec_ != kFaraEsec) {
        rezultat.anulat = anulata_ || (control_ != nullptr && control_->Anulat());
        rezultat.cod = rezultatEsec_.cod;
        rezultat.detaliu = rezultatEsec_.detaliu;
        rezultat.codSistem = rezultatEsec_.codSistem;
        rezultat.caleEsuata = plan_.fisiere[static_cast<std::size_t>(esec_)].cale;
        return;
    }
    if (control_ != nullptr && control_->Anulat()) {
        rezultat.anulat = true;
        return;
    }
    rezultat.reusit = true;
}

}  // namespace

RezultatSincronizare Sincronizeaza(Disc& disc, const OptiuniTransfer& optiuni, const std::string& radacina,
                                   const std::string& versiuneNoua, Plan& plan, StareLocala& stare,
                                   bool marcheazaVersiunea, const FunctieProgres& laProgres, ControlRulare* control,
                                   IJurnal& jurnal) {
    RezultatSincronizare rezultat;
    if (!plan.fisiere.empty()) {
        const unsigned transferuri = std::clamp(optiuni.transferuri, 1u, kTransferuriMaxime);
        DetaliuEroare eroare;
        if (!SpatiuSuficient(OctetiNecesari(disc, plan, radacina, transferuri), radacina, optiuni.spatiuLiber,
                             eroare)) {
            jurnal.Scrie(TextDetaliu(eroare));
            rezultat.cod = EroareDisc;
            rezultat.detaliu = eroare;
            rezultat.caleEsuata = radacina;
            return rezultat;
        }
        if (marcheazaVersiunea && stare.complet) {
            // An interrupted run must never pass for a complete installation.
            StergeVersiune(disc, radacina);
            stare.complet = false;
            SalveazaSauJurnalizeaza(disc, radacina, stare, jurnal);
        }
        Transferuri(disc, optiuni, radacina, plan, stare, laProgres, control, jurnal).Executa(rezultat);
        if (!rezultat.reusit) {
            SalveazaSauJurnalizeaza(disc, radacina, stare, jurnal);
            return rezultat;
        }
    }
    if (marcheazaVersiunea) {
        stare.complet = true;
        stare.versiune = versiuneNoua;
        stare.numarComplet = stare.numarRulare;
    }
    SalveazaSauJurnalizeaza(disc, radacina, stare, jurnal);
    if (marcheazaVersiunea) ScrieVersiune(disc, radacina, versiuneNoua);
    rezultat.reusit = true;
    return rezultat;
}

}  // namespace lansator
