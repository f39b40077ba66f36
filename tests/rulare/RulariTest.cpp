/*
 * Drives Rulari from the test thread while its runs work on a thread of their own, then checks
 * what each run leaves in the shared StareLansator record and in the log. Every run gets its
 * request from one factory whose manifest callback refuses whatever it is given, so a run that is
 * not cancelled ends with an error. The record's change callback and the log lines beginning
 * "sfarsit: " show how far a run has got, and the final log checks come only after Opreste has
 * returned true.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/JurnalInregistrat.h"
#include "rulare/GazdaTest.h"
#include "rulare/Rulari.h"

namespace lansator {
namespace {

using teste::DosarTemporar;
using teste::GazdaTest;
using teste::JurnalInregistrat;

// A run that ends at once: the host serves nothing.
FunctieCerere CerereFaraManifest(GazdaTest& gazda, const std::string& dosar) {
    // The host is captured by reference and has to outlive every run, while the folder path is
    // copied into the function.
    return [&gazda, dosar](ModRulare mod) {
        CerereRulare cerere;
        cerere.mod = mod;
        cerere.dosar = dosar;
        cerere.disc = &teste::DiscSimplu();
        cerere.setari.urlManifest = "http://gazda/date/manifest.json";
        cerere.setari.urlBaza = "http://gazda/date";
        cerere.client = [&gazda](ControlRulare& control) { return gazda.Client(control); };
        cerere.acceptaManifest = [](const std::string&, const std::string*, const GazdaRezerva&, DetaliuEroare& eroare) {
            eroare = Detaliu(CodDetaliu::ManifestNesemnat);
            return false;
        };
        return cerere;
    };
}

std::vector<std::string> LiniiSfarsit(const JurnalInregistrat& jurnal) {
    std::vector<std::string> linii;
    // rfind with position 0 can match only at the start of the line, so this is a prefix test.
    for (const std::string& linie : jurnal.Evenimente())
        if (linie.rfind("sfarsit: ", 0) == 0) linii.push_back(linie);
    return linii;
}

// RETRY is clicked the moment the window learns a run has ended, before that run's thread has
// written its end line: the line still tells that run's end and stages, not the next run's.
TEST(Rulari, UnRetryLaSfarsitNuSchimbaLiniaDeSfarsitARulariiVechi) {
    DosarTemporar dosar;
    GazdaTest gazda;
    JurnalInregistrat jurnal;
    StareLansator stare;
    std::mutex lacat;
    std::condition_variable semnal;
    bool primaIncheiata = false;
    std::atomic<int> sfarsituriVazute{0};
    stare.LaSchimbare([&] {
        // The busy test comes first so that changes during a run do not use up the counter. Only
        // the first idle change goes on to wait; the second run's end finds the counter at 1 and
        // returns at once.
        if (stare.Instantaneu().ocupat || sfarsituriVazute.fetch_add(1) != 0) return;
        // The lock is held until wait_for lets go of it, so the test thread can see primaIncheiata
        // as true only once this thread is already waiting.
        std::unique_lock<std::mutex> blocare(lacat);
        primaIncheiata = true;
        semnal.notify_all();
        // The run's thread stays here until the next run shows in the record (or a while):
        // whatever it writes after this, it writes with the next run already started.
        semnal.wait_for(blocare, std::chrono::milliseconds(500), [&] { return stare.Instantaneu().ocupat != 0; });
    });
    Rulari rulari(stare, jurnal, CerereFaraManifest(gazda, dosar.Cale()));

    rulari.Porneste(ModRulare::Actualizare);
    {
        std::unique_lock<std::mutex> blocare(lacat);
        ASSERT_TRUE(semnal.wait_for(blocare, std::chrono::seconds(20), [&] { return primaIncheiata; }));
    }
    // The block above has released the lock, which the first run's thread needs before it can
    // return from wait_for.
    rulari.Porneste(ModRulare::Reparare);
    semnal.notify_all();
    // The second run ends by itself too.
    for (int i = 0; i < 4000 && LiniiSfarsit(jurnal).size() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(rulari.Opreste(std::chrono::seconds(20)));

    const std::vector<std::string> linii = LiniiSfarsit(jurnal);
    ASSERT_EQ(linii.size(), 2u);
    const std::optional<RezultatRulare> ultimul = stare.UltimulRezultat();
    // The list after "etape" tells the runs apart: the update lists 0 1 9 and the repair 3 1 9. A
    // first line with 3 in it would have been built from the second run's record.
    EXPECT_EQ(linii[0].find("sfarsit: etapa 9 Eroare, eroare 1: "), 0u) << linii[0];
    EXPECT_NE(linii[0].find("; etape 0 1 9;"), std::string::npos) << linii[0];
    EXPECT_NE(linii[1].find("; etape 3 1 9;"), std::string::npos) << linii[1];
    ASSERT_TRUE(ultimul.has_value());
    EXPECT_EQ(ultimul->etapa, Etapa::Eroare);
    // "sfarsit: " is 9 characters long, so searching from 9 skips its own colon and finds the one
    // after the error number; 2 more characters lead to the error text.
    EXPECT_EQ(ultimul->TextEroare(), linii[1].substr(linii[1].find(": ", 9) + 2, ultimul->TextEroare().size()))
        << "the last run's own result";
    EXPECT_FALSE(ultimul->anulata);
}

TEST(Rulari, OPornireInTimpulUneiRulariSauDupaIesireNuSchimbaNimic) {
    DosarTemporar dosar;
    GazdaTest gazda;
    // Set before the start, because the checks up to Anuleaza need the first run still in
    // progress.
    gazda.Agata("http://gazda/date/manifest.json");
    JurnalInregistrat jurnal;
    StareLansator stare;
    ControlRulare iesire;
    Rulari rulari(stare, jurnal, CerereFaraManifest(gazda, dosar.Cale()), &iesire);
    EXPECT_FALSE(stare.UltimulRezultat().has_value());

    rulari.Porneste(ModRulare::Actualizare);
    rulari.ComutaPauza();
    EXPECT_TRUE(stare.Instantaneu().inPauza);
    // Had this call started a run, the history would begin with another stage and the pause would
    // be cleared.
    rulari.Porneste(ModRulare::Reparare);
    EXPECT_EQ(stare.IstoricEtape().front(), Etapa::Pregatire) << "the run in progress goes on";
    EXPECT_TRUE(stare.Instantaneu().inPauza);

    iesire.Anuleaza();
    ASSERT_TRUE(rulari.Opreste(std::chrono::seconds(20)));
    EXPECT_FALSE(stare.Instantaneu().ocupat);
    EXPECT_FALSE(stare.Instantaneu().inPauza) << "an ended run shows no pause";
    rulari.Porneste(ModRulare::Reparare);
    EXPECT_FALSE(stare.Instantaneu().ocupat) << "no run starts once the program is ending";
    // The one line belongs to the cancelled run; neither of the refused starts wrote an end line.
    EXPECT_EQ(LiniiSfarsit(jurnal).size(), 1u);
}

}  // namespace
}  // namespace lansator
