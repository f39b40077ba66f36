#include "sincronizare/Sincronizare.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>

#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/HttpScriptat.h"
#include "ajutor/JurnalInregistrat.h"
#include "descarcare/Descarcare.h"
#include "disc/CaiLocale.h"
#include "disc/Disc.h"
#include "sha256/Sha256.h"

namespace lansator {
namespace {

std::string DigestDe(const std::string& octeti) {
    Sha256 hash;
    hash.Actualizeaza(octeti.data(), octeti.size());
    return hash.HexFinal();
}

class SincronizareTest : public ::testing::Test {
protected:
    // Serves corp for cale and appends the entry to the plan; a wrong digest makes it fail.
    void Adauga(const std::string& cale, std::size_t marime, bool digestBun = true) {
        const std::string corp(marime, static_cast<char>('a' + plan_.fisiere.size()));
        IntrareManifest intrare;
        intrare.cale = cale;
        intrare.url = "http://127.0.0.1/date/" + cale;
        intrare.octeti = static_cast<std::int64_t>(marime);
        intrare.sha256 = DigestDe(digestBun ? corp : corp + "!");
        http_.Serveste(intrare.url, corp);
        plan_.fisiere.push_back(intrare);
        plan_.octetiTotal += intrare.octeti;
    }

    // The driver with one transfer, on http_ and the clock readings below.
    OptiuniTransfer UnTransfer() {
        OptiuniTransfer optiuni;
        optiuni.client = [this] { return http_.Client(); };
        optiuni.transferuri = 1;
        optiuni.ceas = [this] {
            ++citiriCeas_;
            return citiriCeas_ <= ceas_.size() ? ceas_[citiriCeas_ - 1] : ceas_.back();
        };
        return optiuni;
    }

    RezultatSincronizare Ruleaza(bool marcheaza, const FunctieProgres& laProgres, ControlRulare* control = nullptr,
                                 Disc& disc = teste::DiscSimplu()) {
        return Sincronizeaza(disc, UnTransfer(), dosar_.Cale(), "2.0.1", plan_, stare_, marcheaza, laProgres, control,
                             jurnal_);
    }

    StareLocala StareDePeDisc() const {
        StareLocala stare;
        IncarcaStare(teste::DiscSimplu(), dosar_.Cale(), stare);
        return stare;
    }

    void SalveazaStareaInitiala(bool complet) {
        stare_.complet = complet;
        stare_.versiune = "1.0";
        std::string eroare;
        ASSERT_TRUE(SalveazaStare(teste::DiscSimplu(), dosar_.Cale(), stare_, eroare)) << eroare;
    }

    teste::DosarTemporar dosar_;
    teste::HttpScriptat http_;
    Plan plan_;
    StareLocala stare_;
    std::vector<long long> ceas_ = {0};  // successive readings, in nanoseconds; the last one repeats
    std::size_t citiriCeas_ = 0;
    teste::JurnalInregistrat jurnal_;
};

TEST_F(SincronizareTest, JurnalulPastreazaReincercarileRepornirileSiFisierulEsuat) {
    Adauga("a.bin", 3000);
    Adauga("b.bin", 2000);
    Adauga("c.bin", 1000, false);
    teste::RaspunsScriptat rupt;
    rupt.rupeDupa = 100;
    http_.Programeaza(plan_.fisiere[0].url, {rupt});
    // A side file left by an earlier run: b.bin is asked from byte 500, the host sends it whole.
    teste::ScrieFisier(dosar_.Fisier("b.bin.tmp"), std::string(500, 'b'));
    teste::RaspunsScriptat intreg;
    intreg.cod = 200;
    intreg.corp = std::string(2000, 'b');
    http_.Programeaza(plan_.fisiere[1].url, {intreg});

    EXPECT_FALSE(Ruleaza(true, nullptr).reusit);
    const std::vector<std::string> asteptate = {
        "a.bin: conexiune intrerupta; reincerc peste 1500 ms",
        "b.bin: HTTP 200 la cererea de la octetul 500; reiau de la zero",
        "fisier esuat: c.bin -- sha256 gresit la c.bin (cod 1, cod de sistem 0)",
    };
    EXPECT_EQ(jurnal_.Evenimente(), asteptate);
}

TEST_F(SincronizareTest, OSalvareEsuataAStariiAjungeInJurnal) {
    Adauga("a.bin", 300);
    // A folder where the state's temporary file would go: no save can succeed.
    std::filesystem::create_directories(CaleDinUtf8(dosar_.Fisier("stare_descarcare.json.tmp")));
    EXPECT_TRUE(Ruleaza(true, nullptr).reusit);
    const std::vector<std::string> evenimente = jurnal_.Evenimente();
    ASSERT_FALSE(evenimente.empty());
    for (const std::string& eveniment : evenimente) {
        EXPECT_EQ(eveniment.rfind("starea nu a fost salvata: ", 0), 0u) << eveniment;
    }
}

TEST_F(SincronizareTest, PlanGol) {
    for (const bool marcheaza : {true, false}) {
        SCOPED_TRACE(marcheaza);
        teste::DosarTemporar dosar;
        StareLocala stare;
        Plan plan;
        int rapoarte = 0;
        const RezultatSincronizare rezultat =
            Sincronizeaza(teste::DiscSimplu(), UnTransfer(), dosar.Cale(), "2.0.1", plan, stare, marcheaza,
                          [&](const Progres&) { ++rapoarte; });
        EXPECT_TRUE(rezultat.reusit);
        EXPECT_EQ(rezultat.fisiereDescarcate, 0);
        EXPECT_EQ(rapoarte, 0);
        StareLocala peDisc;
        IncarcaStare(teste::DiscSimplu(), dosar.Cale(), peDisc);
        EXPECT_EQ(peDisc.complet, marcheaza);
        EXPECT_EQ(peDisc.versiune, marcheaza ? "2.0.1" : "");
        EXPECT_EQ(teste::CitesteFisier(dosar.Fisier("version.txt")), marcheaza ? "version 2.0.1" : "");
    }
    EXPECT_TRUE(http_.Cereri().empty());
}

TEST_F(SincronizareTest, OprireLaPrimaIntrareEsuata) {
    SalveazaStareaInitiala(true);
    Adauga("a.bin", 70000);
    Adauga("b.bin", 500, false);
    Adauga("c.bin", 300);
    // What is on disk when each entry starts; the state file is removed once b starts, so that
    // finding it again at the end proves the save after the failure.
    std::map<std::string, StareLocala> laInceput;
    bool aCompletLaInceputulLuiB = false;
    const RezultatSincronizare rezultat = Ruleaza(true, [&](const Progres& progres) {
        if (laInceput.count(progres.element) != 0) return;
        laInceput[progres.element] = StareDePeDisc();
        if (progres.element != "b.bin") return;
        // a.bin waits for its batch: a crash now leaves its whole side file, placed by the next run
        // without a request. The batch holds it open to rename it, so on Windows only a reader
        // that shares its deletion could open it; its size is read without opening it.
        aCompletLaInceputulLuiB = MarimeFisier(dosar_.Fisier("a.bin.tmp")) == 70000;
        std::filesystem::remove(CaleDinUtf8(dosar_.Fisier("stare_descarcare.json")));
    });
    EXPECT_TRUE(aCompletLaInceputulLuiB);

    EXPECT_FALSE(rezultat.reusit);
    EXPECT_EQ(rezultat.fisiereDescarcate, 1);
    EXPECT_EQ(rezultat.octetiDescarcati, 70000);
    EXPECT_EQ(rezultat.cod, 1);
    EXPECT_EQ(rezultat.Mesaj(), "sha256 gresit la b.bin");
    EXPECT_EQ(rezultat.caleEsuata, "b.bin");
    EXPECT_EQ(rezultat.codSistem, 0);

    ASSERT_EQ(laInceput.size(), 2u);
    EXPECT_FALSE(laInceput["a.bin"].complet);
    EXPECT_TRUE(laInceput["a.bin"].fisiere.empty());
    const StareLocala final = StareDePeDisc();
    EXPECT_FALSE(final.complet);
    EXPECT_EQ(final.versiune, "1.0");
    EXPECT_EQ(final.fisiere.count("a.bin"), 1u);
    EXPECT_EQ(final.fisiere.size(), 1u);
    ASSERT_EQ(http_.Cereri().size(), 2u);
    EXPECT_EQ(http_.Cereri()[1].url, "http://127.0.0.1/date/b.bin");
    EXPECT_FALSE(teste::ExistaFisier(dosar_.Fisier("c.bin")));
    EXPECT_FALSE(teste::ExistaFisier(dosar_.Fisier("version.txt")));
}

TEST_F(SincronizareTest, RapoartePentruFiecareBlocSiIntrare) {
    SalveazaStareaInitiala(false);
    Adauga("a.bin", 70000);
    Adauga("d/b.bin", 5);
    Adauga("gol.bin", 0);
    std::vector<std::tuple<std::string, int, long long>> rapoarte;
    const RezultatSincronizare rezultat = Ruleaza(true, [&](const Progres& progres) {
        EXPECT_EQ(progres.faza, FazaProgres::Descarcare);
        EXPECT_EQ(progres.fisiereTotal, 3);
        EXPECT_EQ(progres.octetiTotal, 70005);
        EXPECT_EQ(progres.viteza, 0.0);
        rapoarte.emplace_back(progres.element, progres.fisierCurent, progres.octetiFacuti);
    });

    // fisierCurent counts the finished entries; each entry's last report comes as it finishes.
    const std::vector<std::tuple<std::string, int, long long>> asteptat = {
        {"a.bin", 0, 0},         {"a.bin", 0, 65536},     {"a.bin", 0, 70000},
        {"a.bin", 1, 70000},     {"d/b.bin", 1, 70000},   {"d/b.bin", 1, 70005},
        {"d/b.bin", 2, 70005},   {"gol.bin", 2, 70005},   {"gol.bin", 3, 70005}};
    EXPECT_EQ(rapoarte, asteptat);
    EXPECT_TRUE(rezultat.reusit);
    EXPECT_EQ(rezultat.fisiereDescarcate, 3);
    EXPECT_EQ(rezultat.octetiDescarcati, 70005);
    EXPECT_EQ(rezultat.caleEsuata, "");
    const StareLocala final = StareDePeDisc();
    EXPECT_TRUE(final.complet);
    EXPECT_EQ(final.versiune, "2.0.1");
    EXPECT_EQ(final.fisiere.size(), 3u);
    EXPECT_EQ(teste::CitesteFisier(dosar_.Fisier("version.txt")), "version 2.0.1");
}

TEST_F(SincronizareTest, FaraFunctieDeProgresNuSeMasoaraNimic) {
    Adauga("a.bin", 70000);
    Adauga("b.bin", 5);
    const RezultatSincronizare rezultat = Ruleaza(true, FunctieProgres());
    EXPECT_TRUE(rezultat.reusit);
    EXPECT_EQ(rezultat.fisiereDescarcate, 2);
    EXPECT_EQ(rezultat.octetiDescarcati, 70005);
    EXPECT_EQ(citiriCeas_, 1u);  // only the starting point; no per-block reading
    EXPECT_TRUE(teste::CitesteFisier(dosar_.Fisier("a.bin")) == std::string(70000, 'a'));
    EXPECT_TRUE(StareDePeDisc().complet);
}

// Readings: the start, then one per report (the entry's start, each 64 KiB block, its end). The
// speed is refreshed by the first report at least one second after the sample point and
// repeated until the next refresh.
TEST_F(SincronizareTest, VitezaPeFerestreDeCelPutinOSecunda) {
    Adauga("a.bin", 5 * 65536);
    ceas_ = {0, 0, 500000000, 900000000, 1000000000, 1500000000, 2500000000};
    std::vector<double> viteze;
    Ruleaza(true, [&](const Progres& progres) { viteze.push_back(progres.viteza); });
    const std::vector<double> asteptat = {0, 0, 0, 3 * 65536.0, 3 * 65536.0, 2 * 65536.0 / 1.5, 2 * 65536.0 / 1.5};
    ASSERT_EQ(viteze.size(), asteptat.size());
    for (std::size_t i = 0; i < viteze.size(); ++i) EXPECT_DOUBLE_EQ(viteze[i], asteptat[i]) << "report " << i;
    EXPECT_EQ(citiriCeas_, 8u);
}

TEST_F(SincronizareTest, AnulareaPastreazaCeEGataSiUrmatoareaRulareReia) {
    Adauga("a.pak", 100000);
    Adauga("b.pak", 300000);
    Adauga("c.pak", 1000);
    SalveazaStareaInitiala(true);
    ControlRulare control;
    // Cancelled once two 64 KiB blocks of b.pak are written; the third is not delivered.
    const RezultatSincronizare anulata = Ruleaza(
        true,
        [&](const Progres& progres) {
            if (progres.element == "b.pak" && progres.octetiFacuti - 100000 >= 131072) control.Anuleaza();
        },
        &control);
    EXPECT_FALSE(anulata.reusit);
    EXPECT_TRUE(anulata.anulat);
    EXPECT_EQ(anulata.fisiereDescarcate, 1);
    EXPECT_EQ(anulata.caleEsuata, "b.pak");
    EXPECT_EQ(teste::CitesteFisier(dosar_.Fisier("a.pak")), std::string(100000, 'a'));
    EXPECT_EQ(teste::CitesteFisier(dosar_.Fisier("b.pak.tmp")), std::string(131072, 'b'));
    EXPECT_FALSE(teste::ExistaFisier(dosar_.Fisier("c.pak")));
    const StareLocala salvata = StareDePeDisc();
    EXPECT_FALSE(salvata.complet);
    EXPECT_EQ(salvata.fisiere.count("a.pak"), 1u);
    EXPECT_EQ(salvata.fisiere.count("b.pak"), 0u);
    // b.pak was asked once and given up without a second attempt.
    EXPECT_EQ(http_.DeLaCerute(), (std::vector<long long>{0, 0}));

    plan_.fisiere.erase(plan_.fisiere.begin());
    ControlRulare urmatorul;
    const RezultatSincronizare rezultat = Ruleaza(true, nullptr, &urmatorul);
    EXPECT_TRUE(rezultat.reusit) << rezultat.Mesaj();
    EXPECT_EQ(http_.DeLaCerute(), (std::vector<long long>{0, 0, 131072, 0}));
    EXPECT_EQ(teste::CitesteFisier(dosar_.Fisier("b.pak")), std::string(300000, 'b'));
    EXPECT_EQ(teste::CitesteFisier(dosar_.Fisier("c.pak")), std::string(1000, 'c'));
    EXPECT_TRUE(StareDePeDisc().complet);
}

// Stands for the disk: records the flushes and renames, fails the flush of one file on demand,
// and whenever the state or its journal becomes durable checks that each file it records was
// flushed and only then renamed into place.
class DiscInregistrat : public Disc {
public:
    explicit DiscInregistrat(std::string radacina) : radacina_(std::move(radacina)) {}

    bool GolesteCale(const std::string& cale, int& codSistem) override {
        if (cale == golireEsuata) {
            codSistem = 28;
            return false;
        }
        const bool golit = Disc::GolesteCale(cale, codSistem);
        const std::lock_guard<std::mutex> blocare(lacat_);  // flushes run on several threads
        if (golit) golite_.insert(cale);
        return golit;
    }

    bool Redenumeste(const std::string& din, const std::string& in, std::error_code& eroare) override {
        return Pune(din, in, [&] { return Disc::Redenumeste(din, in, eroare); });
    }

    bool RedenumesteDeschis(std::FILE* fisier, const std::string& din, const std::string& in,
                            std::error_code& eroare) override {
        return Pune(din, in, [&] { return Disc::RedenumesteDeschis(fisier, din, in, eroare); });
    }

    bool GolesteDeschis(std::FILE* fisier, const std::string& cale, int& codSistem) override {
        if (cale == golireEsuata) {
            codSistem = 28;
            return false;
        }
        const bool golit = Disc::GolesteDeschis(fisier, cale, codSistem);
        if (golit) {
            const std::lock_guard<std::mutex> blocare(lacat_);
            golite_.insert(cale);
        }
        if (cale == CaleLocala(radacina_, kNumeJurnalStare)) {
            ++golirileJurnalului;
            VerificaInregistrarile();
        }
        return golit;
    }

    bool MutaDurabil(const std::string& din, const std::string& in, std::error_code& eroare) override {
        const bool mutat = Disc::MutaDurabil(din, in, eroare);
        if (in == CaleLocala(radacina_, "stare_descarcare.json")) {
            ++salvarileIntregi;
            VerificaInregistrarile();
        }
        return mutat;
    }

    std::string golireEsuata;
    int golirileJurnalului = 0;
    int salvarileIntregi = 0;

private:
    template <typename Redenumire>
    bool Pune(const std::string& din, const std::string& in, const Redenumire& redenumeste) {
        {
            const std::lock_guard<std::mutex> blocare(lacat_);
            EXPECT_EQ(golite_.count(din), 1u) << din << " renamed before its flush returned";
        }
        if (!redenumeste()) return false;
        const std::lock_guard<std::mutex> blocare(lacat_);
        puse_.insert(in);
        return true;
    }

    void VerificaInregistrarile() {
        StareLocala stare;
        IncarcaStare(teste::DiscSimplu(), radacina_, stare);
        for (const auto& [cale, intrare] : stare.fisiere)
            EXPECT_EQ(puse_.count(CaleLocala(radacina_, cale)), 1u) << cale << " recorded before it was flushed and placed";
    }

    std::string radacina_;
    std::mutex lacat_;
    std::set<std::string> golite_;
    std::set<std::string> puse_;
};

// Many files: each is flushed before its rename and recorded only after both, and the state is
// written whole only at the start and at the end, whatever the number of files.
TEST_F(SincronizareTest, FiecareFisierEGolitInainteSaFieInregistrat) {
    SalveazaStareaInitiala(true);
    for (int i = 0; i < 700; ++i) Adauga("d" + std::to_string(i % 7) + "/f" + std::to_string(i), 1 + i % 300);
    DiscInregistrat disc(dosar_.Cale());
    const RezultatSincronizare rezultat = Ruleaza(true, FunctieProgres(), nullptr, disc);
    EXPECT_TRUE(rezultat.reusit) << rezultat.Mesaj();
    EXPECT_EQ(rezultat.fisiereDescarcate, 700);
    EXPECT_EQ(disc.salvarileIntregi, 2);
    EXPECT_GE(disc.golirileJurnalului, 2);
    EXPECT_FALSE(teste::ExistaFisier(dosar_.Fisier(kNumeJurnalStare)));
    const StareLocala final = StareDePeDisc();
    EXPECT_TRUE(final.complet);
    EXPECT_EQ(final.fisiere.size(), 700u);
}

// A flush that fails is a write error of that side file: not placed, not recorded; the run
// stops there and the other finished files are in place and recorded.
TEST_F(SincronizareTest, GolireEsuataEEroareDeScriere) {
    Adauga("a.bin", 100);
    Adauga("b.bin", 200);
    Adauga("c.bin", 300);
    DiscInregistrat disc(dosar_.Cale());
    disc.golireEsuata = dosar_.Fisier("b.bin") + ".tmp";
    const RezultatSincronizare rezultat = Ruleaza(true, FunctieProgres(), nullptr, disc);
    EXPECT_FALSE(rezultat.reusit);
    EXPECT_EQ(rezultat.cod, 3);
    EXPECT_EQ(rezultat.Mesaj(), "nu pot scrie in " + disc.golireEsuata);
    EXPECT_EQ(rezultat.codSistem, 28);
    EXPECT_EQ(rezultat.caleEsuata, "b.bin");
    EXPECT_EQ(jurnal_.Evenimente(),
              std::vector<std::string>{"fisier esuat: b.bin -- nu pot scrie in " + disc.golireEsuata +
                                       " (cod 3, cod de sistem 28)"});
    EXPECT_FALSE(teste::ExistaFisier(dosar_.Fisier("b.bin")));
    EXPECT_TRUE(teste::ExistaFisier(disc.golireEsuata));
    const StareLocala final = StareDePeDisc();
    EXPECT_FALSE(final.complet);
    EXPECT_EQ(final.fisiere.count("b.bin"), 0u);
    EXPECT_EQ(final.fisiere.count("a.bin"), 1u);
    EXPECT_FALSE(teste::ExistaFisier(dosar_.Fisier("version.txt")));

    // Alone, through the placement of one entry, the same.
    StareLocala stare;
    IntrareManifest intrare = plan_.fisiere[1];
    const RezultatDescarcare unul = IncearcaDescarcarea(disc, http_, intrare, dosar_.Cale(), stare, nullptr);
    EXPECT_EQ(unul.cod, EroareDisc);
    EXPECT_EQ(unul.Mesaj(), "nu pot scrie in " + disc.golireEsuata);
    EXPECT_EQ(unul.codSistem, 28);
    EXPECT_TRUE(stare.fisiere.empty());
}

// The run after a crash: a file placed but not yet recorded, and a finished side file not yet
// placed, are found by the full check and placed without a request; only the rest is fetched.
TEST_F(SincronizareTest, DupaOPrabusireNimicNuSeDescarcaDeDouaOri) {
    Adauga("pus.bin", 1000);
    Adauga("lateral.bin", 2000);
    Adauga("lipsa.bin", 3000);
    teste::ScrieFisier(dosar_.Fisier("pus.bin"), std::string(1000, 'a'));
    teste::ScrieFisier(dosar_.Fisier("lateral.bin.tmp"), std::string(2000, 'b'));
    Manifest manifest;
    manifest.versiune = "2.0.1";
    manifest.fisiere = plan_.fisiere;
    StareLocala stare;
    IncarcaStare(teste::DiscSimplu(), dosar_.Cale(), stare);
    Plan plan = ConstruiestePlan(teste::DiscSimplu(), dosar_.Cale(), manifest.fisiere, manifest, stare, true, false,
                                 nullptr, 1);
    const RezultatSincronizare rezultat =
        Sincronizeaza(teste::DiscSimplu(), UnTransfer(), dosar_.Cale(), "2.0.1", plan, stare, true, nullptr);
    EXPECT_TRUE(rezultat.reusit);
    ASSERT_EQ(http_.Cereri().size(), 1u);
    EXPECT_EQ(http_.Cereri()[0].url, "http://127.0.0.1/date/lipsa.bin");
    const StareLocala final = StareDePeDisc();
    EXPECT_EQ(final.fisiere.size(), 3u);
    EXPECT_TRUE(teste::CitesteFisier(dosar_.Fisier("lateral.bin")) == std::string(2000, 'b'));
}

// A folder installed before the journal existed: its state file, in that release's exact layout,
// is read as it is; unchanged files are trusted by their records and only the new release's
// changes are fetched; the state written afterwards reads back the same way.
TEST_F(SincronizareTest, DosarInstalatCuFormatulDeAziSeActualizeaza) {
    teste::ScrieFisier(dosar_.Fisier("a.bin"), std::string(1000, 'a'));
    teste::ScrieFisier(dosar_.Fisier("b.bin"), std::string(2000, 'x'));
    const auto inregistrare = [this](const std::string& cale, const std::string& continut) {
        return "  {\n   \"cale\": \"" + cale + "\",\n   \"mtime\": " +
               std::to_string(TimpModificare(dosar_.Fisier(cale))) + ",\n   \"octeti\": " +
               std::to_string(continut.size()) + ",\n   \"sha256\": \"" + DigestDe(continut) + "\"\n  }";
    };
    teste::ScrieFisier(dosar_.Fisier("stare_descarcare.json"),
                       "{\n \"complet\": true,\n \"fisiere\": [\n" + inregistrare("a.bin", std::string(1000, 'a')) +
                           ",\n" + inregistrare("b.bin", std::string(2000, 'x')) +
                           "\n ],\n \"versiune\": \"1\"\n}");
    Adauga("a.bin", 1000);  // unchanged
    Adauga("b.bin", 2000);  // changed
    Adauga("c.bin", 3000);  // new
    Manifest manifest;
    manifest.versiune = "2";
    manifest.fisiere = plan_.fisiere;
    StareLocala stare;
    IncarcaStare(teste::DiscSimplu(), dosar_.Cale(), stare);
    ASSERT_EQ(stare.fisiere.size(), 2u);
    Plan plan = ConstruiestePlan(teste::DiscSimplu(), dosar_.Cale(), manifest.fisiere, manifest, stare, true, false,
                                 nullptr, 1);
    const RezultatSincronizare rezultat =
        Sincronizeaza(teste::DiscSimplu(), UnTransfer(), dosar_.Cale(), "2", plan, stare, true, nullptr);
    EXPECT_TRUE(rezultat.reusit);
    ASSERT_EQ(http_.Cereri().size(), 2u);
    EXPECT_EQ(http_.Cereri()[0].url, "http://127.0.0.1/date/b.bin");
    EXPECT_EQ(http_.Cereri()[1].url, "http://127.0.0.1/date/c.bin");
    const StareLocala final = StareDePeDisc();
    EXPECT_TRUE(final.complet);
    EXPECT_EQ(final.versiune, "2");
    EXPECT_EQ(final.fisiere.size(), 3u);
    EXPECT_EQ(final.fisiere.at("a.bin").mtime, stare.fisiere.at("a.bin").mtime);
    // The next run takes the quick check: nothing to fetch.
    StareLocala urmatoarea;
    IncarcaStare(teste::DiscSimplu(), dosar_.Cale(), urmatoarea);
    EXPECT_TRUE(ConstruiestePlan(teste::DiscSimplu(), dosar_.Cale(), manifest.fisiere, manifest, urmatoarea, true,
                                 false, nullptr, 1)
                    .fisiere.empty());
}

}  // namespace
}  // namespace lansator
