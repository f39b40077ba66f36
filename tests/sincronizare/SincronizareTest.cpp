#include "sincronizare/Sincronizare.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <tuple>
#include <vector>

#include "comun/DosarTemporar.h"
#include "comun/HttpScriptat.h"
#include "comun/JurnalInregistrat.h"
#include "sincronizare/CaiLocale.h"
#include "sincronizare/Sha256.h"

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

    RezultatSincronizare Ruleaza(bool marcheaza, const FunctieProgres& laProgres) {
        return Sincronizeaza(
            http_, dosar_.Cale(), "2.0.1", plan_, stare_, marcheaza, laProgres,
            [this] {
                ++citiriCeas_;
                return citiriCeas_ <= ceas_.size() ? ceas_[citiriCeas_ - 1] : ceas_.back();
            },
            jurnal_);
    }

    StareLocala StareDePeDisc() const {
        StareLocala stare;
        IncarcaStare(dosar_.Cale(), stare);
        return stare;
    }

    void SalveazaStareaInitiala(bool complet) {
        stare_.complet = complet;
        stare_.versiune = "1.0";
        std::string eroare;
        ASSERT_TRUE(SalveazaStare(dosar_.Cale(), stare_, eroare)) << eroare;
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
            Sincronizeaza(http_, dosar.Cale(), "2.0.1", plan, stare, marcheaza, [&](const Progres&) { ++rapoarte; });
        EXPECT_TRUE(rezultat.reusit);
        EXPECT_EQ(rezultat.fisiereDescarcate, 0);
        EXPECT_EQ(rapoarte, 0);
        StareLocala peDisc;
        IncarcaStare(dosar.Cale(), peDisc);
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
    const RezultatSincronizare rezultat = Ruleaza(true, [&](const Progres& progres) {
        if (laInceput.count(progres.element) != 0) return;
        laInceput[progres.element] = StareDePeDisc();
        if (progres.element == "b.bin") std::filesystem::remove(CaleDinUtf8(dosar_.Fisier("stare_descarcare.json")));
    });

    EXPECT_FALSE(rezultat.reusit);
    EXPECT_EQ(rezultat.fisiereDescarcate, 1);
    EXPECT_EQ(rezultat.octetiDescarcati, 70000);
    EXPECT_EQ(rezultat.cod, 1);
    EXPECT_EQ(rezultat.mesaj, "sha256 gresit la b.bin");
    EXPECT_EQ(rezultat.caleEsuata, "b.bin");
    EXPECT_EQ(rezultat.codSistem, 0);

    ASSERT_EQ(laInceput.size(), 2u);
    EXPECT_FALSE(laInceput["a.bin"].complet);
    EXPECT_TRUE(laInceput["a.bin"].fisiere.empty());
    EXPECT_EQ(laInceput["b.bin"].fisiere.count("a.bin"), 1u);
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
        EXPECT_EQ(progres.faza, "descarcare");
        EXPECT_EQ(progres.fisiereTotal, 3);
        EXPECT_EQ(progres.octetiTotal, 70005);
        EXPECT_EQ(progres.viteza, 0.0);
        rapoarte.emplace_back(progres.element, progres.fisierCurent, progres.octetiFacuti);
    });

    const std::vector<std::tuple<std::string, int, long long>> asteptat = {
        {"a.bin", 1, 0}, {"a.bin", 1, 65536}, {"a.bin", 1, 70000}, {"d/b.bin", 2, 70000},
        {"d/b.bin", 2, 70005}, {"gol.bin", 3, 70005}};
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

// Readings: the start, then one per 64 KiB block. The speed is refreshed by the first block at
// least one second after the sample point and repeated until the next refresh.
TEST_F(SincronizareTest, VitezaPeFerestreDeCelPutinOSecunda) {
    Adauga("a.bin", 5 * 65536);
    ceas_ = {0, 500000000, 900000000, 1000000000, 1500000000, 2500000000};
    std::vector<double> viteze;
    Ruleaza(true, [&](const Progres& progres) { viteze.push_back(progres.viteza); });
    const std::vector<double> asteptat = {0, 0, 0, 3 * 65536.0, 3 * 65536.0, 2 * 65536.0 / 1.5};
    ASSERT_EQ(viteze.size(), asteptat.size());
    for (std::size_t i = 0; i < viteze.size(); ++i) EXPECT_DOUBLE_EQ(viteze[i], asteptat[i]) << "report " << i;
    EXPECT_EQ(citiriCeas_, 6u);
}

}  // namespace
}  // namespace lansator
