#include "comun/ControlRulare.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
        std::thread dormitor([&] { asteptare = control.Asteapta(std::chrono::minutes(10)); });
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

}  // namespace
}  // namespace lansator
