/*
 * Runs Sincronizeaza with several transfers at once against a host simulated in memory, and checks
 * files, recorded state, progress reports and the log. GazdaParalela hands out one client per
 * factory call and keeps the shared counters; the fixture builds the plan, the bodies and the
 * folder around it. A test calls Gazda first, then Adauga for each entry, then Ruleaza, because
 * Adauga places the bodies on the current host. Block pauses set the pace, so that failure, pause
 * or cancellation strikes while other entries are still in flight.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <thread>
#include <vector>

#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/JurnalInregistrat.h"
#include "descarcare/Descarcare.h"
#include "disc/CaiLocale.h"
#include "sha256/Sha256.h"
#include "sincronizare/Sincronizare.h"
#include "sincronizare/SpatiuLiber.h"

namespace lansator {
namespace {

using namespace std::chrono_literals;

std::string DigestDe(const std::string& octeti) {
    Sha256 hash;
    hash.Actualizeaza(octeti.data(), octeti.size());
    return hash.HexFinal();
}

struct CerereGazda {
    std::string url;
    long long deLa = 0;
};

// A host that many clients reach at once: bodies in blocks of 4096 bytes, each after a pause,
// 503 past a number of open requests, and a record of requests and of bytes taken by clients.
class GazdaParalela {
public:
    // A maximDeschise of 0 means no limit on open requests.
    GazdaParalela(std::chrono::milliseconds pauzaBloc, unsigned maximDeschise)
        : pauzaBloc_(pauzaBloc), maximDeschise_(maximDeschise) {}

    // Takes no lock, and Get keeps a pointer to the body while streaming it, so all bodies must be
    // in place before a run starts and stay unchanged during it.
    void Serveste(const std::string& url, std::string corp) { corpuri_[url] = std::move(corp); }

    // The client only refers to the host, so the host has to outlive it.
    std::unique_ptr<IHttp> Client() { return std::make_unique<ClientGazda>(*this); }

    std::vector<CerereGazda> Cereri() const {
        const std::lock_guard<std::mutex> blocare(lacat_);
        return cereri_;
    }
    unsigned MaximSimultane() const { return maximSimultane_; }
    long long OctetiLivrati() const { return livrati_; }

private:
    class ClientGazda : public IHttp {
    public:
        explicit ClientGazda(GazdaParalela& gazda) : gazda_(gazda) {}
        bool Get(const std::string& url, long long deLa, const FunctieDate& laDate, int& codHttp, long long& lungime,
                 DetaliuEroare&) override {
            return gazda_.Get(url, deLa, laDate, codHttp, lungime);
        }

    private:
        GazdaParalela& gazda_;
    };

    // Serves one request on the calling thread. It returns true for refused, unknown and
    // interrupted requests as well, since an HTTP answer was given in each case; the outcome is in
    // codHttp.
    bool Get(const std::string& url, long long deLa, const FunctieDate& laDate, int& codHttp, long long& lungime) {
        const std::string* corp = nullptr;
        {
            // The lock covers the bookkeeping only. Held during the blocks, it would make the
            // clients wait for one another and no two transfers would ever overlap.
            const std::lock_guard<std::mutex> blocare(lacat_);
            cereri_.push_back(CerereGazda{url, deLa});
            // A refused request is recorded among the requests but leaves before deschise_ is
            // raised, so it neither counts as open nor needs the decrement at the end.
            if (maximDeschise_ != 0 && deschise_ >= maximDeschise_) {
                codHttp = 503;
                lungime = 4;
                // The refusal has a body of its own. A transfer that wrote these four bytes into
                // its file would fail the byte comparison in VerificaStareaSiFisierele.
                laDate("plin", 4);
                return true;
            }
            // The lock makes this read, compare and store one step; the atomic type is there for
            // MaximSimultane, which reads without the lock.
            maximSimultane_ = std::max(maximSimultane_.load(), ++deschise_);
            const auto gasit = corpuri_.find(url);
            if (gasit != corpuri_.end()) corp = &gasit->second;
        }
        const auto marime = corp != nullptr ? static_cast<long long>(corp->size()) : 0;
        // For a body of 1000 bytes, a request from 0 gives 200, from 500 gives 206 with 500 bytes
        // to come, from 1000 gives 206 with none, and from 1001 gives 416.
        codHttp = corp == nullptr ? 404 : deLa > marime ? 416 : deLa > 0 ? 206 : 200;
        lungime = codHttp == 200 || codHttp == 206 ? marime - deLa : 0;
        // lungime is 0 for an unknown URL, which keeps the loop away from the null body.
        for (long long pozitie = deLa; lungime > 0 && pozitie < marime; pozitie += 4096) {
            // The pause comes before the block, so a transfer told to stop meanwhile refuses that
            // block when it arrives.
            std::this_thread::sleep_for(pauzaBloc_);
            const auto bloc = static_cast<unsigned>(std::min<long long>(4096, marime - pozitie));
            // A refused block ends the answer and is not counted, so OctetiLivrati holds only
            // bytes that a client accepted.
            if (!laDate(corp->data() + pozitie, bloc)) break;
            livrati_ += bloc;
        }
        const std::lock_guard<std::mutex> blocare(lacat_);
        --deschise_;
        return true;
    }

    const std::chrono::milliseconds pauzaBloc_;
    const unsigned maximDeschise_;
    std::map<std::string, std::string> corpuri_;
    mutable std::mutex lacat_;
    std::vector<CerereGazda> cereri_;
    unsigned deschise_ = 0;
    std::atomic<unsigned> maximSimultane_{0};
    std::atomic<long long> livrati_{0};
};

class SincronizareParalelaTest : public ::testing::Test {
protected:
    // Replaces the host, and with it the request record and counters, and resets the two callbacks
    // in optiuni_. A test that wants its own client or free-space callback must set it after this
    // call.
    void Gazda(std::chrono::milliseconds pauzaBloc, unsigned maximDeschise = 0) {
        gazda_ = std::make_unique<GazdaParalela>(pauzaBloc, maximDeschise);
        // Looks up gazda_ when called, so the factory always serves the current host.
        optiuni_.client = [this] { return gazda_->Client(); };
        optiuni_.spatiuLiber = [](const std::string&, long long& liberi, std::string& volum) {
            // 2^40 bytes, far more than the plans here need, so the space check does not
            // interfere.
            liberi = 1LL << 40;
            volum = "T:";
            return true;
        };
    }

    // Bytes that differ from entry to entry and within one, so that a misplaced block shows.
    void Adauga(const std::string& cale, std::size_t marime, bool digestBun = true) {
        std::string corp(marime, '\0');
        for (std::size_t i = 0; i < marime; ++i)
            corp[i] = static_cast<char>((i * 31 + plan_.fisiere.size() * 7 + i / 4096) & 0xff);
        IntrareManifest intrare;
        intrare.cale = cale;
        intrare.url = "http://127.0.0.1/date/" + cale;
        intrare.octeti = static_cast<std::int64_t>(marime);
        // The digest of a body one byte longer: the download arrives complete and with the right
        // size, and only the hash check can reject it.
        intrare.sha256 = DigestDe(digestBun ? corp : corp + "!");
        gazda_->Serveste(intrare.url, corp);
        corpuri_[cale] = corp;
        plan_.fisiere.push_back(intrare);
        plan_.octetiTotal += intrare.octeti;
    }

    RezultatSincronizare Ruleaza(const FunctieProgres& laProgres = nullptr, ControlRulare* control = nullptr) {
        // The state is passed in memory as stare_, while the tests judge the result by what
        // StareDePeDisc reads back.
        return Sincronizeaza(teste::DiscSimplu(), optiuni_, radacina_, "2.0.1", plan_, stare_, true, laProgres, control,
                             jurnal_);
    }

    StareLocala StareDePeDisc() const {
        // Loads into a fresh object, so the answer is what a later start would find and owes
        // nothing to stare_.
        StareLocala stare;
        IncarcaStare(teste::DiscSimplu(), radacina_, stare);
        return stare;
    }

    // Leaves an older release marked complete on disk, so a test can see whether the run cleared
    // that mark.
    void SalveazaStareaCompleta() {
        stare_.complet = true;
        stare_.versiune = "1.0";
        std::string eroare;
        ASSERT_TRUE(SalveazaStare(teste::DiscSimplu(), radacina_, stare_, eroare)) << eroare;
    }

    // Every entry recorded on disk is in place byte for byte, and every entry in place is recorded.
    void VerificaStareaSiFisierele() {
        const StareLocala peDisc = StareDePeDisc();
        for (const IntrareManifest& intrare : plan_.fisiere) {
            const bool inregistrat = peDisc.fisiere.count(intrare.cale) != 0;
            EXPECT_EQ(teste::ExistaFisier(Fisier(intrare.cale)), inregistrat) << intrare.cale;
            if (inregistrat) {
                EXPECT_EQ(teste::CitesteFisier(Fisier(intrare.cale)), corpuri_[intrare.cale]);
            }
        }
    }

    // A file of the game folder.
    std::string Fisier(const std::string& relativ) const { return CaleLocala(radacina_, relativ); }

    // Starts a case of a table over: a folder, plan and state of its own.
    void CazNou(const std::string& nume) {
        // Host, options and log are kept from the previous case; call Gazda after this to get
        // fresh request counts.
        radacina_ = dosar_.Fisier(nume);
        std::filesystem::create_directories(CaleDinUtf8(radacina_));
        plan_ = Plan();
        stare_ = StareLocala();
        corpuri_.clear();
    }

    std::unique_ptr<GazdaParalela> gazda_;
    OptiuniTransfer optiuni_;
    teste::DosarTemporar dosar_;
    // Initialised from dosar_, which must therefore stay declared above it.
    std::string radacina_ = dosar_.Cale();
    Plan plan_;
    StareLocala stare_;
    std::map<std::string, std::string> corpuri_;
    teste::JurnalInregistrat jurnal_;
};

TEST_F(SincronizareParalelaTest, FiecareIntrareAjungeInLocOctetCuOctet) {
    struct Caz {
        unsigned transferuri;
        unsigned asteptatMaxim;  // simultaneous requests at most
        int intrari;
    };
    // The last row asks for 20 transfers and must still see no more than 8 requests at once.
    for (const Caz& caz : {Caz{1, 1, 12}, Caz{4, 4, 40}, Caz{8, 8, 40}, Caz{20, 8, 30}}) {
        SCOPED_TRACE(caz.transferuri);
        CazNou("t" + std::to_string(caz.transferuri));
        Gazda(2ms);
        // Sizes run from 0 to just under 30000: entry 0 is an empty file, entry 1 has 7919 bytes
        // and entry 4 has 31676 - 30000 = 1676.
        for (int i = 0; i < caz.intrari; ++i)
            Adauga("d" + std::to_string(i % 3) + "/f" + std::to_string(i) + ".bin", (i * 7919) % 30000);
        optiuni_.transferuri = caz.transferuri;
        SalveazaStareaCompleta();
        std::vector<Progres> rapoarte;
        bool incompletPeDisc = false;
        const RezultatSincronizare rezultat = Ruleaza([&](const Progres& progres) {
            // By the first report the state on disk must already say incomplete; otherwise a run
            // cut short would leave a half-updated folder that passes for complete.
            if (rapoarte.empty()) incompletPeDisc = !StareDePeDisc().complet;
            rapoarte.push_back(progres);
        });
        ASSERT_TRUE(rezultat.reusit) << rezultat.caleEsuata << ": " << rezultat.Mesaj();
        EXPECT_EQ(rezultat.fisiereDescarcate, caz.intrari);
        EXPECT_EQ(rezultat.octetiDescarcati, plan_.octetiTotal);
        EXPECT_TRUE(incompletPeDisc);
        const StareLocala peDisc = StareDePeDisc();
        EXPECT_TRUE(peDisc.complet);
        EXPECT_EQ(peDisc.fisiere.size(), plan_.fisiere.size());
        VerificaStareaSiFisierele();
        EXPECT_LE(gazda_->MaximSimultane(), caz.asteptatMaxim);
        if (caz.transferuri > 1) {
            // How many requests really overlap depends on thread timing, so only some overlap is
            // required, not the full number.
            EXPECT_GE(gazda_->MaximSimultane(), 2u);
        }
        ASSERT_FALSE(rapoarte.empty());
        for (std::size_t i = 1; i < rapoarte.size(); ++i) {
            // Reports come from several transfers but must read as one sequence, with neither
            // bytes nor file count going back.
            EXPECT_GE(rapoarte[i].octetiFacuti, rapoarte[i - 1].octetiFacuti) << "report " << i;
            EXPECT_GE(rapoarte[i].fisierCurent, rapoarte[i - 1].fisierCurent) << "report " << i;
        }
        EXPECT_EQ(rapoarte.back().octetiFacuti, plan_.octetiTotal);
        EXPECT_EQ(rapoarte.back().fisierCurent, caz.intrari);
        EXPECT_EQ(rapoarte.back().fisiereTotal, caz.intrari);
        // Each entry was asked once, from its first byte.
        EXPECT_EQ(gazda_->Cereri().size(), plan_.fisiere.size());
    }
}

// The name shown stays on the oldest entry in flight until it ends, whichever transfer reports;
// the others are counted.
TEST_F(SincronizareParalelaTest, RaportulNumesteCelMaiVechiTransferInCurs) {
    Gazda(1ms);
    // 160000 bytes make 40 blocks, against 2 to 4 for each of the others, so the first entry stays
    // in flight while several younger ones come and go.
    Adauga("mare.bin", 160000);
    for (int i = 1; i < 12; ++i) Adauga("f" + std::to_string(i) + ".bin", 8000 + 4000 * (i % 3));
    optiuni_.transferuri = 4;
    std::map<std::string, std::size_t> indici;
    for (std::size_t i = 0; i < plan_.fisiere.size(); ++i) indici[plan_.fisiere[i].cale] = i;
    std::vector<Progres> rapoarte;
    ASSERT_TRUE(Ruleaza([&](const Progres& progres) { rapoarte.push_back(progres); }).reusit);
    ASSERT_FALSE(rapoarte.empty());
    std::size_t anterior = 0;
    int cuAltele = 0;
    for (std::size_t i = 0; i < rapoarte.size(); ++i) {
        const Progres& progres = rapoarte[i];
        // Must stop the test here, because operator[] below would insert an unknown name with
        // index 0.
        ASSERT_EQ(indici.count(progres.element), 1u) << progres.element;
        const std::size_t numit = indici[progres.element];
        // Entries start in plan order, so naming the oldest one means that the index can only
        // grow.
        EXPECT_GE(numit, anterior) << "report " << i << " went back to " << progres.element;
        anterior = numit;
        EXPECT_GE(progres.alteInZbor, 0);
        // Four transfers leave at most three besides the one named.
        EXPECT_LE(progres.alteInZbor, 3);
        cuAltele += progres.alteInZbor > 0 ? 1 : 0;
    }
    EXPECT_GT(cuAltele, 0);
    EXPECT_EQ(rapoarte.back().alteInZbor, 0);
}

TEST_F(SincronizareParalelaTest, OIntrareEsuataOpresteCelelalteSiLePastreazaFisiereleLaterale) {
    Gazda(5ms);
    // f2.bin is a single block with a wrong digest, while the others need 30 blocks of at least 5
    // ms each, so it fails long before any of them can finish.
    for (int i = 0; i < 8; ++i) Adauga("f" + std::to_string(i) + ".bin", i == 2 ? 1000 : 120000, i != 2);
    optiuni_.transferuri = 4;
    SalveazaStareaCompleta();
    const RezultatSincronizare rezultat = Ruleaza();
    EXPECT_FALSE(rezultat.reusit);
    EXPECT_FALSE(rezultat.anulat);
    EXPECT_EQ(rezultat.cod, DigestGresit);
    EXPECT_EQ(rezultat.caleEsuata, "f2.bin");
    EXPECT_EQ(rezultat.Mesaj(), "sha256 gresit la f2.bin");
    EXPECT_FALSE(StareDePeDisc().complet);
    VerificaStareaSiFisierele();
    std::vector<std::string> esecuri;
    for (const std::string& eveniment : jurnal_.Evenimente())
        if (eveniment.rfind("fisier esuat: ", 0) == 0) esecuri.push_back(eveniment);
    // Exactly one failure is logged: the transfers stopped because of it are not failures of their
    // own.
    EXPECT_EQ(esecuri, std::vector<std::string>{"fisier esuat: f2.bin -- sha256 gresit la f2.bin (cod 1, cod de sistem 0)"});
    // The entries in flight stopped at a block and keep what they had; none was started after.
    // A transfer whose thread started late may not have asked for its entry before the failure.
    std::set<std::string> cerute;
    for (const CerereGazda& cerere : gazda_->Cereri()) cerute.insert(cerere.url.substr(cerere.url.rfind('/') + 1));
    EXPECT_EQ(cerute.count("f2.bin"), 1u);
    for (const std::string& ceruta : cerute) {
        EXPECT_TRUE(ceruta == "f0.bin" || ceruta == "f1.bin" || ceruta == "f2.bin" || ceruta == "f3.bin")
            << ceruta << " was started after the failure";
    }
    for (const std::string cale : {"f0.bin", "f1.bin", "f3.bin"}) {
        // Compared as a prefix, since how far each transfer got depends on timing; what was kept
        // must be the true start of the body.
        const std::string lateral = teste::CitesteFisier(Fisier(cale + ".tmp"));
        EXPECT_EQ(lateral, corpuri_[cale].substr(0, lateral.size())) << cale;
        if (cerute.count(cale) != 0) {
            EXPECT_TRUE(teste::ExistaFisier(Fisier(cale + ".tmp"))) << cale;
        }
        EXPECT_FALSE(teste::ExistaFisier(Fisier(cale))) << cale;
    }
}

// A client that throws where a real one could run out of memory (a large block map in a 32-bit
// process) when asked for one URL.
class ClientCareArunca : public IHttp {
public:
    ClientCareArunca(std::unique_ptr<IHttp> interior, std::string url)
        : interior_(std::move(interior)), url_(std::move(url)) {}
    bool Get(const std::string& url, long long deLa, const FunctieDate& laDate, int& codHttp, long long& lungime,
             DetaliuEroare& eroare) override {
        // Thrown before the call is passed on, so the host has no record of the request.
        if (url == url_) throw std::bad_alloc();
        return interior_->Get(url, deLa, laDate, codHttp, lungime, eroare);
    }

private:
    std::unique_ptr<IHttp> interior_;
    std::string url_;
};

// An exception in one transfer (from its client, or from making its client) ends the run as
// that entry's failure; the other transfers stop at their next block, their side files kept.
TEST_F(SincronizareParalelaTest, OExceptieIntrUnTransferEsteEseculIntrarii) {
    struct Caz {
        const char* nume;
        bool laCrearea;  // the factory throws for the second client; otherwise f2.bin's request throws
    };
    for (const Caz& caz : {Caz{"cererea", false}, Caz{"crearea clientului", true}}) {
        SCOPED_TRACE(caz.nume);
        CazNou(caz.laCrearea ? "creare" : "cerere");
        Gazda(5ms);
        for (int i = 0; i < 8; ++i) Adauga("f" + std::to_string(i) + ".bin", 120000);
        optiuni_.transferuri = 4;
        // Atomic, so exactly one call gets number 2 whichever threads make the clients.
        std::atomic<int> clienti{0};
        const std::string urlEsuat = plan_.fisiere[2].url;
        // Captures locals of this iteration by reference, so it is valid only until the iteration
        // ends; Gazda replaces it at the start of the next.
        optiuni_.client = [&]() -> std::unique_ptr<IHttp> {
            if (caz.laCrearea && ++clienti == 2) throw std::bad_alloc();
            return std::make_unique<ClientCareArunca>(gazda_->Client(), caz.laCrearea ? std::string() : urlEsuat);
        };
        SalveazaStareaCompleta();
        const RezultatSincronizare rezultat = Ruleaza();
        EXPECT_FALSE(rezultat.reusit);
        EXPECT_FALSE(rezultat.anulat);
        EXPECT_EQ(rezultat.cod, EroareTransfer);
        ASSERT_FALSE(rezultat.caleEsuata.empty());
        if (caz.laCrearea) {
            // Which entry meets the second client depends on timing, so the expected text is built
            // from the path reported.
            EXPECT_EQ(rezultat.detaliu,
                      Detaliu(CodDetaliu::ClientHttpNecreat, {rezultat.caleEsuata + ": std::bad_alloc"}));
            EXPECT_EQ(rezultat.Mesaj(), "nu pot crea clientul HTTP pentru " + rezultat.caleEsuata + ": std::bad_alloc");
        } else {
            EXPECT_EQ(rezultat.caleEsuata, "f2.bin");
            EXPECT_EQ(rezultat.detaliu, Detaliu(CodDetaliu::EroareNeasteptataCu, {"std::bad_alloc"}));
            EXPECT_EQ(rezultat.Mesaj(), "eroare neasteptata: std::bad_alloc");
        }
        EXPECT_FALSE(StareDePeDisc().complet);
        VerificaStareaSiFisierele();
        for (const IntrareManifest& intrare : plan_.fisiere) {
            const std::string lateral = teste::CitesteFisier(Fisier(intrare.cale + ".tmp"));
            EXPECT_EQ(lateral, corpuri_[intrare.cale].substr(0, lateral.size())) << intrare.cale;
        }
        // No entry was started after the failure.
        for (const CerereGazda& cerere : gazda_->Cereri()) {
            // Entries 0 to 3 occupy the four transfers and need at least 150 ms each, so 4 to 7
            // could only be requested if a transfer carried on after the failure.
            for (int i = 4; i < 8; ++i) EXPECT_NE(cerere.url, plan_.fisiere[static_cast<std::size_t>(i)].url);
        }
    }
}

TEST_F(SincronizareParalelaTest, PauzaOpresteToateTransferurileSiFiecareReiaCuUnInterval) {
    Gazda(5ms);
    for (int i = 0; i < 8; ++i) Adauga("f" + std::to_string(i) + ".bin", 100000);
    optiuni_.transferuri = 4;
    ControlRulare control;
    std::size_t cereriInPauza = 0;
    long long octetiInPauza = 0;
    // Ruleaza blocks this thread, so the pause has to come from another. At 60000 bytes no
    // 100000-byte entry can be complete, so the first four are still in flight.
    std::thread pauza([&] {
        while (gazda_->OctetiLivrati() < 60000) std::this_thread::sleep_for(1ms);
        control.Pauza(true);
        std::this_thread::sleep_for(150ms);  // a block already on its way is refused
        cereriInPauza = gazda_->Cereri().size();
        octetiInPauza = gazda_->OctetiLivrati();
        std::this_thread::sleep_for(400ms);
        // 400 ms is time for some 80 blocks per transfer, so unchanged counters mean that the
        // transfers really stopped and did not merely slow down.
        EXPECT_EQ(gazda_->Cereri().size(), cereriInPauza);
        EXPECT_EQ(gazda_->OctetiLivrati(), octetiInPauza);
        control.Pauza(false);
    });
    const RezultatSincronizare rezultat = Ruleaza(nullptr, &control);
    // Joined before any ASSERT: a failed one returns from the test, and destroying a thread that
    // is still joinable ends the process.
    pauza.join();
    ASSERT_TRUE(rezultat.reusit) << rezultat.caleEsuata << ": " << rezultat.Mesaj();
    VerificaStareaSiFisierele();
    EXPECT_EQ(StareDePeDisc().fisiere.size(), plan_.fisiere.size());
    // The transfers cut by the pause asked again from the first byte they lacked.
    std::map<std::string, std::vector<long long>> cereri;
    for (const CerereGazda& cerere : gazda_->Cereri()) cereri[cerere.url].push_back(cerere.deLa);
    int reluate = 0;
    for (const auto& [url, deLa] : cereri) {
        EXPECT_EQ(deLa.front(), 0) << url;
        // Each repeated request starts further on than the one before, so bytes already received
        // are not fetched again.
        for (std::size_t i = 1; i < deLa.size(); ++i) EXPECT_GT(deLa[i], deLa[i - 1]) << url;
        if (deLa.size() > 1) ++reluate;
    }
    // Up to four transfers can be cut; two are enough to show that the pause reached more than
    // one, without depending on exact timing.
    EXPECT_GE(reluate, 2);
}

TEST_F(SincronizareParalelaTest, AnulareaOpresteToateTransferurile) {
    Gazda(5ms);
    for (int i = 0; i < 8; ++i) Adauga("f" + std::to_string(i) + ".bin", 100000);
    optiuni_.transferuri = 4;
    ControlRulare control;
    const RezultatSincronizare rezultat = Ruleaza(
        [&](const Progres& progres) {
            // Cancels from inside a progress report. With 60000 bytes in all, no entry of 100000
            // can be finished yet.
            if (progres.octetiFacuti >= 60000) control.Anuleaza();
        },
        &control);
    EXPECT_FALSE(rezultat.reusit);
    EXPECT_TRUE(rezultat.anulat);
    EXPECT_EQ(rezultat.caleEsuata, "f0.bin");
    EXPECT_FALSE(StareDePeDisc().complet);
    VerificaStareaSiFisierele();
    // One request for each of the four transfers: after the cancellation none asks again or takes
    // another entry.
    EXPECT_EQ(gazda_->Cereri().size(), 4u);
}

TEST_F(SincronizareParalelaTest, LimitaDeVitezaTineSumaTransferurilor) {
    Gazda(0ms);
    for (int i = 0; i < 10; ++i) Adauga("f" + std::to_string(i) + ".bin", 131072);
    optiuni_.transferuri = 4;
    // 10 x 131072 bytes at 262144 bytes a second take 5 seconds in all. If each transfer had the
    // limit to itself, four of them would finish in about 1.5 seconds.
    optiuni_.limitaViteza = 256 * 1024;
    const auto inceput = std::chrono::steady_clock::now();
    const RezultatSincronizare rezultat = Ruleaza();
    const double secunde = std::chrono::duration<double>(std::chrono::steady_clock::now() - inceput).count();
    ASSERT_TRUE(rezultat.reusit) << rezultat.Mesaj();
    VerificaStareaSiFisierele();
    EXPECT_NEAR(secunde, 5.0, 0.5);
}

TEST_F(SincronizareParalelaTest, SpatiulInsuficientOpresteRulareaInaintedePrimaCerere) {
    struct Caz {
        long long liberi;
        bool reusit;
    };
    // 6000 bytes less the 500 already in a side file, and 1 % for the file system.
    for (const Caz& caz : {Caz{5554, false}, Caz{5555, true}}) {
        SCOPED_TRACE(caz.liberi);
        CazNou(std::to_string(caz.liberi));
        Gazda(0ms);
        Adauga("a.bin", 1000);
        Adauga("b.bin", 2000);
        Adauga("c.bin", 3000);
        teste::ScrieFisier(Fisier("a.bin.tmp"), corpuri_["a.bin"].substr(0, 500));
        optiuni_.transferuri = 2;
        std::string radacinaIntrebata;
        // Set after Gazda, which would otherwise put back its own answer.
        optiuni_.spatiuLiber = [&](const std::string& radacina, long long& liberi, std::string& volum) {
            radacinaIntrebata = radacina;
            liberi = caz.liberi;
            volum = "Q:";
            return true;
        };
        SalveazaStareaCompleta();
        const RezultatSincronizare rezultat = Ruleaza();
        EXPECT_EQ(radacinaIntrebata, radacina_);
        EXPECT_EQ(rezultat.reusit, caz.reusit);
        if (!caz.reusit) {
            EXPECT_EQ(rezultat.cod, EroareDisc);
            EXPECT_EQ(rezultat.Mesaj(), "spatiu insuficient pe discul Q:, lipsesc 1 octeti (necesari 5555, liberi 5554)");
            EXPECT_TRUE(gazda_->Cereri().empty());
            // The space check comes before the state is marked incomplete, so a refused run leaves
            // the installed release as it was.
            EXPECT_TRUE(StareDePeDisc().complet);
        }
    }
}

TEST(SpatiuLiberDiscTest, DosarulNecreatIncaSpuneDisculPeCareVaFi) {
    teste::DosarTemporar dosar;
    // A negative start shows that the call really filled in the value.
    long long liberi = -1;
    std::string volum;
    // Neither joc nor joc/nou exists, so the answer has to come from a folder above them.
    ASSERT_TRUE(SpatiuLiberDisc(dosar.Fisier("joc/nou"), liberi, volum));
    EXPECT_GT(liberi, 0);
    EXPECT_FALSE(volum.empty());
}

TEST_F(SincronizareParalelaTest, Raspunsuri503LasaMaiPutineTransferuri) {
    Gazda(3ms, 2);
    // Two or three blocks of 3 ms each keep a request open long enough for eight transfers to run
    // into the limit of two.
    for (int i = 0; i < 24; ++i) Adauga("f" + std::to_string(i) + ".bin", 8192 + i);
    optiuni_.transferuri = 8;
    const RezultatSincronizare rezultat = Ruleaza();
    // A 503 must lead to another attempt and not to a failed entry, so all 24 files still arrive.
    ASSERT_TRUE(rezultat.reusit) << rezultat.caleEsuata << ": " << rezultat.Mesaj();
    VerificaStareaSiFisierele();
    bool redus = false;
    for (const std::string& eveniment : jurnal_.Evenimente())
        redus = redus || eveniment.rfind("gazda refuza transferurile simultane (HTTP 503 de la ", 0) == 0;
    // Only the start of the log message is matched, because the rest of the text is not fixed
    // here.
    EXPECT_TRUE(redus);
}

}  // namespace
}  // namespace lansator
