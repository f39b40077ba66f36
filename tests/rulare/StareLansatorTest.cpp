/*
 * Checks the record that a run writes and the window reads: how progress reports become a stage
 * and a percentage, what a new start clears, and what readers and the change callback see. A run
 * goes through Incepe, then LaEtapa or LaProgres, then Incheie, and Incepe is refused in between.
 * Server status and news are published separately and outlive a run. Readers take whole copies
 * through Instantaneu or CopiazaIn, and the last test does so while another thread writes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "rulare/StareLansator.h"

namespace lansator {
namespace {

// One row of the table below: the report's phase, counts and stage, then the percentage expected.
// The stage is both passed in and expected back unchanged, since the phase alone does not decide
// it: a Verificare report can belong to Etapa::Reparare.
struct CazProgres {
    FazaProgres faza;
    std::int32_t fisierCurent, fisiereTotal;
    std::int64_t octetiFacuti, octetiTotal;
    Etapa etapa;
    std::int32_t procent;
};

// A record whose last percentage is 17.
void ProcentInainte(StareLansator& stare) {
    // With no byte total the percentage comes from the files, 17 * 100 / 100 = 17. Being neither 0
    // nor 100, it shows whether a later report kept the old value or computed a new one.
    Progres progres;
    progres.fisierCurent = 17;
    progres.fisiereTotal = 100;
    stare.LaProgres(Etapa::Verificare, progres);
}

TEST(StareLansator, ProgresulAlegeEtapaSiProcentul) {
    // The percentage is done * 100 / total, held between 0 and 100: 3 of 4 files gives 75, -5 of 4
    // would be -125 and shows 0, 1300 of 1000 bytes would be 130 and shows 100. Products such as
    // 3000000000 * 100 and 2000000000 * 100 do not fit in 32 bits.
    const CazProgres cazuri[] = {
        {FazaProgres::Verificare, 3, 0, 0, 0, Etapa::Verificare, 17},  // no file count: percentage kept
        {FazaProgres::Verificare, 1, 4, 0, 0, Etapa::Verificare, 25},
        {FazaProgres::Verificare, 3, 4, 0, 0, Etapa::Reparare, 75},
        {FazaProgres::Descarcare, 2, 5, 0, 0, Etapa::Descarcare, 40},  // no byte total: by files
        {FazaProgres::Descarcare, 1, 5, 750, 1000, Etapa::Descarcare, 75},  // bytes win over files
        {FazaProgres::Descarcare, 3, 4, 3000000000LL, 4000000000LL, Etapa::Descarcare, 75},  // 64-bit product
        {FazaProgres::Descarcare, 0, 0, 0, 0, Etapa::Descarcare, 17},
        {FazaProgres::Descarcare, 0, 0, 1300, 1000, Etapa::Descarcare, 100},  // more than the total
        {FazaProgres::Verificare, -5, 4, 0, 0, Etapa::Verificare, 0},
        {FazaProgres::Verificare, 2000000000, 2000000000, 0, 0, Etapa::Verificare, 100},  // no 32-bit overflow
    };
    for (const CazProgres& caz : cazuri) {
        SCOPED_TRACE(std::to_string(caz.fisierCurent) + "/" + std::to_string(caz.fisiereTotal) + " " +
                     std::to_string(caz.octetiFacuti) + "/" + std::to_string(caz.octetiTotal));
        // Each row gets a fresh record, so a kept percentage can only be the 17 set here and not
        // the result of the row before.
        StareLansator stare;
        ProcentInainte(stare);
        Progres progres;
        progres.faza = caz.faza;
        progres.element = "data/harta.pak";
        progres.fisierCurent = caz.fisierCurent;
        progres.fisiereTotal = caz.fisiereTotal;
        progres.octetiFacuti = caz.octetiFacuti;
        progres.octetiTotal = caz.octetiTotal;
        // These three values play no part in the percentage; odd ones are used to show that they
        // reach the snapshot as reported.
        progres.octetiRefolositi = 9;
        progres.viteza = 1234.5;
        progres.alteInZbor = 3;
        stare.LaProgres(caz.etapa, progres);

        const InstantaneuStare s = stare.Instantaneu();
        EXPECT_EQ(s.etapa, caz.etapa);
        EXPECT_EQ(s.procent, caz.procent);
        // Stays 0 in the two rows without any total as well; it is a run's start that sets it to
        // 1, as the next test checks.
        EXPECT_EQ(s.progresNedeterminat, 0);
        EXPECT_EQ(s.elementCurent, "data/harta.pak");
        EXPECT_EQ(s.fisierCurent, caz.fisierCurent);
        EXPECT_EQ(s.fisiereTotal, caz.fisiereTotal);
        EXPECT_EQ(s.octetiFacuti, caz.octetiFacuti);
        EXPECT_EQ(s.octetiTotal, caz.octetiTotal);
        EXPECT_EQ(s.octetiRefolositi, 9);
        EXPECT_EQ(s.viteza, 1234.5);
        EXPECT_EQ(s.alteInZbor, 3);
    }
}

// A run's start clears its own part of the last run and keeps the server's; a run in progress
// is not restarted.
TEST(StareLansator, IncepereaGolesteRularea_PastreazaServerul) {
    StareLansator stare;
    // Published before either start, so finding the same values after the second one proves that
    // Incepe leaves them alone.
    stare.PublicaStarea(true, 5, {CanalServer{"CH1", 0.5f}});
    stare.PublicaNoutatile({Stire{"1 mai", "Titlu", "Text", "May 1", "Title", "Body"}});
    ASSERT_TRUE(stare.Incepe(Etapa::Pregatire));
    ProcentInainte(stare);
    stare.ArataPauza(true);
    EXPECT_FALSE(stare.Incepe(Etapa::Reparare));
    // Verificare comes from the report in ProcentInainte; the refused start has not put Reparare
    // in its place.
    EXPECT_EQ(stare.Instantaneu().etapa, Etapa::Verificare);
    RezultatRulare rezultat;
    rezultat.tipEroare = ServerIndisponibil;
    rezultat.detaliu = Detaliu(CodDetaliu::Http, {"503"});
    rezultat.cereElevare = true;
    const SfarsitRulare sfarsit = stare.Incheie(rezultat);
    // The result's own stage is not set above, yet the history closes with Eroare: that is the
    // stage a result carries until a run sets another, as the next test does with Gata.
    EXPECT_EQ(sfarsit.istoric, (std::vector<Etapa>{Etapa::Pregatire, Etapa::Verificare, Etapa::Eroare}));
    // The text is built from the detail code and its argument, "503" becoming "HTTP 503".
    EXPECT_EQ(sfarsit.textEroare, "HTTP 503");
    InstantaneuStare s = stare.Instantaneu();
    EXPECT_EQ(s.ocupat, 0);
    EXPECT_EQ(s.inPauza, 0) << "an ended run shows no pause";
    EXPECT_EQ(s.detaliuEroare.cod, CodDetaliu::Http);
    // The request outlives the run's end so that it can be acted on afterwards, and reading it
    // takes it away, so it is acted on once.
    EXPECT_TRUE(stare.PreiaCerereaDeElevare());
    EXPECT_FALSE(stare.PreiaCerereaDeElevare()) << "cleared as it is read";

    ASSERT_TRUE(stare.Incepe(Etapa::Reparare));
    s = stare.Instantaneu();
    EXPECT_EQ(s.etapa, Etapa::Reparare);
    EXPECT_EQ(s.ocupat, 1);
    // The run before left 17 here, so 0 shows a real reset.
    EXPECT_EQ(s.procent, 0);
    EXPECT_EQ(s.progresNedeterminat, 1);
    EXPECT_EQ(s.textEroare, "");
    EXPECT_EQ(s.tipEroare, FaraEroare);
    EXPECT_EQ(s.detaliuEroare, DetaliuEroare());
    EXPECT_EQ(stare.IstoricEtape(), std::vector<Etapa>{Etapa::Reparare});
    EXPECT_EQ(s.serverOnline, 1);
    EXPECT_EQ(s.jucatori, 5);
    ASSERT_EQ(s.canale.size(), 1u);
    ASSERT_EQ(s.noutati.size(), 1u);
    EXPECT_EQ(s.noutati[0].titlu_en, "Title");
    EXPECT_EQ(s.noutatiIncarcate, 1);

    // A reader's own copy, with what an older value left in it, becomes the same value.
    InstantaneuStare copie;
    copie.elementCurent = "vechi.pak";
    // Nine old entries must shrink to the one in the record, and the empty channel list must grow
    // to one, so the copy has to replace the lists and not add to them.
    copie.noutati.resize(9);
    copie.canale.clear();
    copie.ocupat = 0;
    stare.CopiazaIn(copie);
    EXPECT_EQ(copie.elementCurent, s.elementCurent);
    EXPECT_EQ(copie.ocupat, 1);
    EXPECT_EQ(copie.etapa, Etapa::Reparare);
    ASSERT_EQ(copie.noutati.size(), 1u);
    EXPECT_EQ(copie.noutati[0].titlu_en, "Title");
    ASSERT_EQ(copie.canale.size(), 1u);
    EXPECT_EQ(copie.canale[0].nume, "CH1");
}

// Every change calls back once it is made, with no lock held: the callback reads the record.
TEST(StareLansator, FiecareSchimbareCheamaInapoiCuStareaNoua) {
    StareLansator stare;
    std::vector<Etapa> vazute;
    // The callback runs on the thread that makes the change, which here is the test's own, so the
    // vector needs no lock.
    stare.LaSchimbare([&] { vazute.push_back(stare.Instantaneu().etapa); });
    stare.Incepe(Etapa::Pregatire);
    stare.LaEtapa(Etapa::Conectare);
    stare.LaProgres(Etapa::Descarcare, Progres());
    // Changes no stage but still calls back, which is why Descarcare is expected twice in a row.
    stare.PublicaStarea(false, 0, {});
    RezultatRulare gata;
    gata.etapa = Etapa::Gata;
    stare.Incheie(gata);
    DetaliuEroare preluat;
    preluat.cod = CodDetaliu::DosarPreluat;
    // Shown after the run has ended: the error detail and text change while the stage stays Gata,
    // giving the sixth and last entry.
    stare.ArataEroarea(preluat);
    EXPECT_EQ(vazute, (std::vector<Etapa>{Etapa::Pregatire, Etapa::Conectare, Etapa::Descarcare, Etapa::Descarcare,
                                          Etapa::Gata, Etapa::Gata}));
    EXPECT_EQ(stare.Instantaneu().detaliuEroare.cod, CodDetaliu::DosarPreluat);
    EXPECT_EQ(stare.Instantaneu().textEroare, "alt proces a preluat dosarul jocului");
    // The percentage belongs to the finished run, and the error shown later does not lower it.
    EXPECT_EQ(stare.Instantaneu().procent, 100);
}

// A reader never sees a half-written progress: bytes done and total come from one report.
TEST(StareLansator, CititoriiVadRapoarteIntregi) {
    StareLansator stare;
    stare.Incepe(Etapa::Pregatire);
    std::thread scriitor([&] {
        Progres progres;
        progres.faza = FazaProgres::Descarcare;
        for (int i = 1; i <= 20000; ++i) {
            // Ties the fields of one report together: for i = 7 the bytes are 7 of 14, the element
            // is "7" and the percentage 50. A mix of two reports would break at least one of these
            // relations.
            progres.octetiFacuti = i;
            progres.octetiTotal = 2LL * i;
            progres.element = std::to_string(i);
            stare.LaProgres(Etapa::Descarcare, progres);
        }
    });
    for (int i = 0; i < 20000; ++i) {
        const InstantaneuStare s = stare.Instantaneu();
        // Until the writer's first report, the snapshot still holds the values set by Incepe,
        // which do not follow the relation.
        if (s.progresNedeterminat) continue;
        ASSERT_EQ(s.octetiTotal, 2 * s.octetiFacuti);
        ASSERT_EQ(s.elementCurent, std::to_string(s.octetiFacuti));
        ASSERT_EQ(s.procent, 50);
    }
    scriitor.join();
}

}  // namespace
}  // namespace lansator
