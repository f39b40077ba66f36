// Every long phase of a run, cancelled at a seeded random point, stops after a bounded amount
// of work: the bytes the process reads or writes after the cancel are counted by the system
// (/proc/self/io), so the check does not depend on how fast the machine is.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/HttpScriptat.h"
#include "ajutor/OctetiAleatori.h"
#include "blocuri/HartaBlocuri.h"
#include "disc/CaiLocale.h"
#include "sha256/Sha256.h"
#include "sincronizare/Sincronizare.h"
#include "verificare/Plan.h"

namespace lansator {
namespace {

constexpr long long kMiB = 1048576;
constexpr std::size_t kMarime = 40 * kMiB;
// The most a phase may read or write once cancelled: the 4 MiB between two looks at the run's
// token and the block in hand.
constexpr long long kLucruDupaAnulare = 4 * kMiB + kMiB;
constexpr int kPuncteDeFaza = 3;
const std::string kCale = "pack/mare.bin";
const std::string kUrl = "http://h/date/pack/mare.bin";
const std::string kUrlHarta = "http://h/date/blocuri/mare.map";

enum class Contor { Citite, Scrise };

// Bytes the process has passed through read() or write() so far: Linux counts them (a program
// under Wine may open the same file, but its counts do not follow its own reads).
bool CitesteContor(Contor contor, long long& valoare) {
#ifdef __linux__
    std::ifstream io("/proc/self/io");
    const std::string cautat = contor == Contor::Citite ? "rchar:" : "wchar:";
    std::string cheie;
    long long numar = 0;
    while (io >> cheie >> numar) {
        if (cheie == cautat) {
            valoare = numar;
            return true;
        }
    }
#else
    (void)contor;
    (void)valoare;
#endif
    return false;
}

// Cancels the run once the process has read (or written) prag bytes more than when it was
// built, and keeps the counter at that moment.
class AnulareLaPrag {
public:
    AnulareLaPrag(ControlRulare& control, Contor contor, long long prag) : control_(control), contor_(contor) {
        CitesteContor(contor_, inceput_);
        fir_ = std::thread([this, prag] {
            while (!gata_.load()) {
                long long acum = 0;
                if (CitesteContor(contor_, acum) && acum - inceput_ >= prag) {
                    laAnulare_ = acum;
                    moment_ = std::chrono::steady_clock::now();
                    control_.Anuleaza();
                    return;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }
    ~AnulareLaPrag() { Opreste(); }

    // Called as soon as the phase returned: how long it took after the cancel, and the bytes it
    // read or wrote after it; false when the cancel never came.
    bool Masoara(double& milisecunde, long long& dupaAnulare) {
        const auto intoarcere = std::chrono::steady_clock::now();
        Opreste();
        if (laAnulare_ < 0) return false;
        milisecunde = std::chrono::duration<double, std::milli>(intoarcere - moment_).count();
        long long final = 0;
        CitesteContor(contor_, final);
        dupaAnulare = final - laAnulare_;
        return true;
    }

private:
    void Opreste() {
        gata_.store(true);
        if (fir_.joinable()) fir_.join();
    }

    ControlRulare& control_;
    const Contor contor_;
    long long inceput_ = 0;
    long long laAnulare_ = -1;
    std::chrono::steady_clock::time_point moment_;
    std::atomic<bool> gata_{false};
    std::thread fir_;
};

bool EstePrefix(const std::string& prefix, const std::string& intreg) {
    return prefix.size() <= intreg.size() && std::equal(prefix.begin(), prefix.end(), intreg.begin());
}

enum class Faza { Verificare, CopiaVeche, Lateral, Copiere, Transfer };

struct DescriereFaza {
    Faza faza;
    const char* nume;
    Contor contor;
    long long pragMaxim;  // cancels past this would come too late for the phase
};

const DescriereFaza kFaze[] = {
    {Faza::Verificare, "verificarea fisierelor instalate", Contor::Citite, 30 * kMiB},
    {Faza::CopiaVeche, "hashuirea copiei vechi pentru harta", Contor::Citite, 30 * kMiB},
    {Faza::Lateral, "hashuirea fisierului lateral reluat", Contor::Citite, 28 * kMiB},
    {Faza::Copiere, "copierea blocurilor refolosite", Contor::Scrise, 30 * kMiB},
    {Faza::Transfer, "transferul in curs", Contor::Scrise, 30 * kMiB},
};

// The old copy, the new file (its last 64 KiB changed, so that everything before them is reused
// from the old copy) and the new file's block map; built once.
struct Fisiere {
    std::string vechi;
    std::string nou;
    std::string harta;
};

const Fisiere& DateFaze() {
    static const Fisiere fisiere = [] {
        Fisiere date;
        date.vechi = teste::OctetiAleatori(kMarime, 1);
        date.nou = date.vechi;
        date.nou.replace(kMarime - 65536, 65536, teste::OctetiAleatori(65536, 2));
        teste::DosarTemporar dosar;
        teste::ScrieFisier(dosar.Fisier("nou"), date.nou);
        HartaBlocuri harta;
        EXPECT_TRUE(HartaFisierului(teste::DiscSimplu(), dosar.Fisier("nou"), ParametriBlocuri(), harta));
        date.harta = SerializeazaHarta(harta);
        return date;
    }();
    return fisiere;
}

struct Masura {
    double milisecunde = 0;
    long long dupaAnulare = 0;
};

// One entry to download into radacina, set up for the phase: with its map and the old copy on
// disk (CopiaVeche, Copiere), with a side file of 36 MiB to resume (Lateral), or from nothing.
struct UnFisier {
    UnFisier(Faza faza, const std::string& dosar) : radacina(dosar) {
        const Fisiere& date = DateFaze();
        cuHarta = faza == Faza::CopiaVeche || faza == Faza::Copiere;
        http.Serveste(kUrl, Servit());
        intrare.cale = kCale;
        intrare.url = kUrl;
        intrare.octeti = static_cast<std::int64_t>(Servit().size());
        intrare.sha256 = Sha256Text(Servit());
        tinta = CaleLocala(dosar, intrare);
        lateral = tinta + ".tmp";
        if (cuHarta) {
            http.Serveste(kUrlHarta, date.harta);
            intrare.urlHarta = kUrlHarta;
            intrare.sha256Harta = Sha256Text(date.harta);
            teste::ScrieFisier(tinta, date.vechi);
        }
        lateralInitial = faza == Faza::Lateral ? 36 * kMiB : 0;
        if (lateralInitial > 0) teste::ScrieFisier(lateral, Servit().substr(0, static_cast<std::size_t>(lateralInitial)));
    }

    const std::string& Servit() const { return cuHarta ? DateFaze().nou : DateFaze().vechi; }

    // The driver with one transfer.
    RezultatSincronizare Ruleaza(StareLocala& stare, ControlRulare* control) {
        Plan plan;
        plan.fisiere = {intrare};
        plan.octetiTotal = intrare.octeti;
        OptiuniTransfer optiuni;
        optiuni.client = [this] { return http.Client(); };
        optiuni.transferuri = 1;
        return Sincronizeaza(teste::DiscSimplu(), optiuni, radacina, "2", plan, stare, true, nullptr, control);
    }

    std::string radacina;
    bool cuHarta = false;
    teste::HttpScriptat http;
    IntrareManifest intrare;
    std::string tinta;
    std::string lateral;
    long long lateralInitial = 0;
};

// One cancel of the phase once prag bytes were read or written, with its checks.
void AnuleazaFaza(const DescriereFaza& faza, long long prag, Masura& masura) {
    const Fisiere& date = DateFaze();
    teste::DosarTemporar dosar;
    ControlRulare control;
    StareLocala stare;

    if (faza.faza == Faza::Verificare) {
        // Four installed files of 10 MiB, all hashed on repair, on two threads.
        Manifest manifest;
        manifest.versiune = "2";
        for (int i = 0; i < 4; ++i) {
            const std::string parte = date.vechi.substr(static_cast<std::size_t>(i) * 10 * kMiB, 10 * kMiB);
            IntrareManifest intrare;
            intrare.cale = "pack/" + std::to_string(i) + ".bin";
            intrare.octeti = static_cast<std::int64_t>(parte.size());
            intrare.sha256 = Sha256Text(parte);
            teste::ScrieFisier(CaleLocala(dosar.Cale(), intrare), parte);
            manifest.fisiere.push_back(intrare);
        }
        AnulareLaPrag anulare(control, faza.contor, prag);
        const Plan plan = ConstruiestePlan(teste::DiscSimplu(), dosar.Cale(), manifest.fisiere, manifest, stare, false,
                                           true, nullptr, 2, &control);
        ASSERT_TRUE(anulare.Masoara(masura.milisecunde, masura.dupaAnulare)) << "the check ended before the cancel";
        // Only files hashed to their end are recorded, and each is on disk as recorded.
        EXPECT_LT(stare.fisiere.size(), manifest.fisiere.size());
        for (const IntrareManifest& intrare : manifest.fisiere) {
            const auto inregistrat = stare.fisiere.find(intrare.cale);
            if (inregistrat == stare.fisiere.end()) continue;
            EXPECT_EQ(inregistrat->second.sha256, intrare.sha256);
            EXPECT_EQ(inregistrat->second.octeti, MarimeFisier(CaleLocala(dosar.Cale(), intrare)));
        }
        EXPECT_LE(masura.dupaAnulare, kLucruDupaAnulare);
        return;
    }

    UnFisier fisier(faza.faza, dosar.Cale());
    const std::string& servit = fisier.Servit();
    const std::string& tinta = fisier.tinta;
    const std::string& lateral = fisier.lateral;
    const bool cuHarta = fisier.cuHarta;
    const long long lateralInitial = fisier.lateralInitial;
    AnulareLaPrag anulare(control, faza.contor, prag);
    const RezultatSincronizare rezultat = fisier.Ruleaza(stare, &control);
    ASSERT_TRUE(anulare.Masoara(masura.milisecunde, masura.dupaAnulare)) << "the run ended before the cancel";

    EXPECT_FALSE(rezultat.reusit);
    EXPECT_TRUE(rezultat.anulat) << rezultat.Mesaj();
    EXPECT_LE(masura.dupaAnulare, kLucruDupaAnulare);
    // The side file is kept as a prefix of the new file; the target is as it was.
    const std::string dupa = teste::CitesteFisier(lateral);
    EXPECT_TRUE(EstePrefix(dupa, servit)) << dupa.size() << " bytes in the side file";
    if (faza.faza == Faza::Lateral) {
        EXPECT_EQ(static_cast<long long>(dupa.size()), lateralInitial);
    }
    if (cuHarta) {
        EXPECT_TRUE(teste::CitesteFisier(tinta) == DateFaze().vechi);
    } else {
        EXPECT_FALSE(teste::ExistaFisier(tinta));
    }
    // Cut while the old copy was hashed: no part of the file was asked for.
    if (faza.faza == Faza::CopiaVeche) {
        for (const teste::Cerere& cerere : fisier.http.Cereri()) EXPECT_NE(cerere.url, kUrl);
    }
    StareLocala peDisc;
    IncarcaStare(teste::DiscSimplu(), dosar.Cale(), peDisc);
    EXPECT_EQ(peDisc.fisiere.count(kCale), 0u);
    EXPECT_FALSE(peDisc.complet);
}

TEST(AnulareFaze, FiecareFazaSeOpresteLaCatevaBlocuriDupaAnulare) {
    long long proba = 0;
    if (!CitesteContor(Contor::Citite, proba)) GTEST_SKIP() << "no /proc/self/io to count the bytes read";
    std::mt19937 generator(20261214);
    for (const DescriereFaza& faza : kFaze) {
        std::uniform_int_distribution<long long> puncte(kMiB, faza.pragMaxim);
        double celMaiLung = 0;
        long long celMaiMult = 0;
        for (int i = 0; i < kPuncteDeFaza; ++i) {
            const long long prag = puncte(generator);
            SCOPED_TRACE(std::string(faza.nume) + ", anulare la " + std::to_string(prag) + " octeti");
            Masura masura;
            AnuleazaFaza(faza, prag, masura);
            std::printf("%s: anulare la %lld octeti, %lld octeti dupa ea, intoarcere in %.1f ms\n", faza.nume, prag,
                        masura.dupaAnulare, masura.milisecunde);
            celMaiLung = std::max(celMaiLung, masura.milisecunde);
            celMaiMult = std::max(celMaiMult, masura.dupaAnulare);
        }
        std::printf("== %s: cel mai lung %.1f ms, cel mai mult %lld octeti dupa anulare (%d cazuri)\n", faza.nume,
                    celMaiLung, celMaiMult, kPuncteDeFaza);
        std::fflush(stdout);
    }
}

// Paused at a seeded random point, a local phase reads and writes no more than the block in hand
// until the run resumes; the run then ends as if it had never paused.
TEST(AnulareFaze, PauzaOpresteFazeleLocalePanaLaReluare) {
    long long proba = 0;
    if (!CitesteContor(Contor::Citite, proba)) GTEST_SKIP() << "no /proc/self/io to count the bytes read";
    std::mt19937 generator(7);
    for (const DescriereFaza& faza : kFaze) {
        if (faza.faza == Faza::Verificare || faza.faza == Faza::Transfer) continue;
        const long long prag = std::uniform_int_distribution<long long>(kMiB, faza.pragMaxim)(generator);
        SCOPED_TRACE(std::string(faza.nume) + ", pauza la " + std::to_string(prag) + " octeti");
        teste::DosarTemporar dosar;
        UnFisier fisier(faza.faza, dosar.Cale());
        ControlRulare control;
        long long inceput = 0;
        long long inPauza = -1;
        std::atomic<bool> gata{false};
        CitesteContor(faza.contor, inceput);
        std::thread martor([&] {
            for (long long acum = 0; CitesteContor(faza.contor, acum) && acum - inceput < prag;) {
                if (gata.load()) return;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            control.Pauza(true);
            long long laPauza = 0;
            CitesteContor(faza.contor, laPauza);
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            long long dupa = 0;
            CitesteContor(faza.contor, dupa);
            inPauza = dupa - laPauza;
            control.Pauza(false);
        });
        StareLocala stare;
        const RezultatSincronizare rezultat = fisier.Ruleaza(stare, &control);
        gata.store(true);
        martor.join();
        EXPECT_TRUE(rezultat.reusit) << rezultat.Mesaj();
        EXPECT_GE(inPauza, 0);
        EXPECT_LE(inPauza, kLucruDupaAnulare);
        EXPECT_TRUE(teste::CitesteFisier(fisier.tinta) == fisier.Servit());
        std::printf("%s: pauza la %lld octeti, %lld octeti in 400 ms de pauza\n", faza.nume, prag, inPauza);
    }
}

}  // namespace
}  // namespace lansator
