/*
 * Runs LucratorServer against the in-memory host and watches what it publishes in StareLansator.
 * The worker polls on its own, so the tests wait for a condition on the published snapshot or on
 * the host's request list before they check anything. The host, state, log and parent control are
 * declared before the worker and so outlive it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "ajutor/JurnalInregistrat.h"
#include "rulare/GazdaTest.h"
#include "rulare/LucratorServer.h"

namespace lansator {
namespace {

using teste::GazdaTest;
using teste::JurnalInregistrat;

const std::string kBaza = "http://gazda/date";

FunctieClientRulare Client(GazdaTest& gazda) {
    return [&gazda](ControlRulare& control) { return gazda.Client(control); };
}

bool Asteapta(const std::function<bool()>& conditie) {
    // Gives up after 2000 tries 5 ms apart, so after ten seconds at least.
    for (int i = 0; i < 2000; ++i) {
        if (conditie()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The poll publishes at once, polls again each period, and a new document replaces the old.
TEST(LucratorServer, InterogheazaLaPornireSiApoiPeriodic) {
    GazdaTest gazda;
    gazda.Serveste(kBaza + "/stare.json", R"({"online":true,"jucatori":3})");
    gazda.Serveste(kBaza + "/noutati.json", R"([{"titlu":"Prima"}])");
    StareLansator stare;
    JurnalInregistrat jurnal;
    LucratorServer lucrator(kBaza, Client(gazda), stare, jurnal, nullptr, std::chrono::milliseconds(20));
    // Reading jucatori right after this wait relies on the server state being published no later
    // than the news.
    ASSERT_TRUE(Asteapta([&] { return stare.Instantaneu().noutatiIncarcate != 0; }));
    EXPECT_EQ(stare.Instantaneu().jucatori, 3);
    ASSERT_EQ(stare.Instantaneu().noutati.size(), 1u);
    EXPECT_EQ(stare.Instantaneu().noutati[0].titlu, "Prima");

    gazda.Serveste(kBaza + "/stare.json", R"({"online":true,"jucatori":4})");
    ASSERT_TRUE(Asteapta([&] { return stare.Instantaneu().jucatori == 4; }));
    ASSERT_TRUE(lucrator.Opreste(std::chrono::seconds(10)));
    const std::size_t cereri = gazda.Cereri().size();
    // Two polls of two documents each make four requests.
    EXPECT_GE(cereri, 4u);
    // Three periods of 20 ms: a worker still polling would add requests in this time.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(gazda.Cereri().size(), cereri) << "no poll after the stop";
}

// A host that never answers holds neither the stop of the program nor the worker's own.
TEST(LucratorServer, OpresteOInterogareAgatata) {
    for (const bool prinParinte : {false, true}) {
        SCOPED_TRACE(prinParinte ? "the program's stop" : "the worker's own stop");
        GazdaTest gazda;
        gazda.Agata(kBaza + "/stare.json");
        StareLansator stare;
        JurnalInregistrat jurnal;
        ControlRulare iesire;
        LucratorServer lucrator(kBaza, Client(gazda), stare, jurnal, &iesire);
        // The stop must meet a request already under way, not a worker that has yet to ask.
        ASSERT_TRUE(Asteapta([&] { return gazda.Cerut(kBaza + "/stare.json"); }));
        if (prinParinte) iesire.Anuleaza();
        EXPECT_TRUE(lucrator.Opreste(std::chrono::seconds(10)));
        EXPECT_EQ(stare.Instantaneu().stareIncarcata, 0);
    }
}

}  // namespace
}  // namespace lansator
