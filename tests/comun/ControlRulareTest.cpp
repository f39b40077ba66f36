/*
 * Tests the pause and cancel control of a run with real threads: one thread waits or runs an
 * action while another toggles the pause or cancels. A pause holds back AsteaptaContinuarea and
 * can be undone; a cancel ends both kinds of wait for good and runs the registered actions.
 * Results that threads write to plain variables are read only after join.
 */
#include "comun/ControlRulare.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace lansator {
namespace {

using namespace std::chrono_literals;

TEST(ControlRulare, PauzaTineAsteptareaPanaLaReluare) {
    ControlRulare control;
    EXPECT_TRUE(control.AsteaptaContinuarea());
    control.ComutaPauza();
    EXPECT_TRUE(control.InPauza());
    EXPECT_TRUE(control.Oprit());
    std::atomic<bool> intors{false};
    bool rezultat = false;
    std::thread lucrator([&] {
        rezultat = control.AsteaptaContinuarea();
        intors = true;
    });
    // Gives the thread time to return by mistake. A slow start cannot fail the test, as intors is
    // then false as well.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(intors) << "a paused run must wait";
    control.ComutaPauza();
    lucrator.join();
    EXPECT_TRUE(rezultat);
    EXPECT_FALSE(control.Oprit());
}

TEST(ControlRulare, AnulareaElibereazaOriceAsteptareSiRamane) {
    for (const bool inPauza : {false, true}) {
        SCOPED_TRACE(inPauza);
        ControlRulare control;
        control.Pauza(inPauza);
        bool continuare = true;
        bool asteptare = true;
        std::thread inPauzaAsteapta([&] { continuare = control.AsteaptaContinuarea(); });
        const auto inceput = std::chrono::steady_clock::now();
        // The ten minute wait cannot end by itself within the one minute limit below, so a quick
        // join means the cancel ended it.
        std::thread dormitor([&] { asteptare = control.Asteapta(std::chrono::minutes(10)); });
        // The unpaused thread has to get through AsteaptaContinuarea before the cancel, or it
        // would return false.
        std::this_thread::sleep_for(50ms);
        control.Anuleaza();
        inPauzaAsteapta.join();
        dormitor.join();
        EXPECT_LT(std::chrono::steady_clock::now() - inceput, std::chrono::minutes(1));
        EXPECT_EQ(continuare, !inPauza) << "only a paused run waits to be cancelled";
        EXPECT_FALSE(asteptare);
        // For good: a toggle of the pause does not bring the run back.
        control.ComutaPauza();
        EXPECT_EQ(control.InPauza(), inPauza);
        EXPECT_TRUE(control.Anulat());
        EXPECT_TRUE(control.Oprit());
        EXPECT_FALSE(control.AsteaptaContinuarea());
    }
}

TEST(ControlRulare, AsteptareaFaraAnulareDureazaCatICeri) {
    ControlRulare control;
    control.Pauza(true);  // a pause does not cut a timed wait short
    const auto inceput = std::chrono::steady_clock::now();
    EXPECT_TRUE(control.Asteapta(30ms));
    EXPECT_GE(std::chrono::steady_clock::now() - inceput, 30ms);
}

TEST(ControlRulare, ActiuneaDeAnulareRuleazaOdataSiDoarCatTraiesteInregistrarea) {
    ControlRulare control;
    int rulari = 0;
    int renuntate = 0;
    InregistrareAnulare pastrata = control.LaAnulare([&rulari] { ++rulari; });
    {
        // Destroyed at the end of this block, before the cancel, which is what withdraws its
        // action.
        const InregistrareAnulare renuntata = control.LaAnulare([&renuntate] { ++renuntate; });
    }
    InregistrareAnulare mutata = std::move(pastrata);
    control.Anuleaza();
    control.Anuleaza();
    EXPECT_EQ(rulari, 1) << "the moved registration keeps its action, run once";
    EXPECT_EQ(renuntate, 0) << "an action whose registration is gone never runs";
    // Registered after the cancel: runs at once, on the registering thread.
    int tarzii = 0;
    const InregistrareAnulare tarzie = control.LaAnulare([&tarzii] { ++tarzii; });
    EXPECT_EQ(tarzii, 1);
}

TEST(ControlRulare, RenuntareaAsteaptaActiuneaCareRuleaza) {
    ControlRulare control;
    std::atomic<bool> inceputa{false};
    std::atomic<bool> terminata{false};
    // Held by pointer so that reset can end the registration while its action is still asleep.
    auto inregistrare = std::make_unique<InregistrareAnulare>(control.LaAnulare([&] {
        inceputa = true;
        std::this_thread::sleep_for(100ms);
        terminata = true;
    }));
    std::thread anulator([&] { control.Anuleaza(); });
    while (!inceputa) std::this_thread::yield();
    // What the action touches may go away right after: giving it up waits for it.
    inregistrare.reset();
    // Checked before the join, which would otherwise be what waited for the action.
    EXPECT_TRUE(terminata);
    anulator.join();
}

}  // namespace
}  // namespace lansator
