#include "prezentare/EstimareViteza.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Samples every 50 ms, as the window's timer copies the state.
struct Flux {
    EstimareViteza estimare;
    std::uint32_t moment;
    std::int64_t octeti = 0;
    std::int64_t total = 100LL << 20;
    explicit Flux(std::uint32_t inceput = 1000) : moment(inceput) {}

    // ms of transfer at the given bytes per second; returns the speeds shown meanwhile.
    std::vector<double> Transfera(std::uint32_t milisecunde, std::int64_t peSecunda, bool inTransfer = true) {
        std::vector<double> vazute;
        for (std::uint32_t t = 0; t < milisecunde; t += 50) {
            moment += 50;
            if (inTransfer) octeti += peSecunda / 20;
            estimare.Adauga(moment, octeti, total, inTransfer);
            vazute.push_back(estimare.Viteza());
        }
        return vazute;
    }
};

TEST(EstimareViteza, NecunoscutaInPrimeleDouaSecundeApoiMedia) {
    Flux flux;
    const std::vector<double> vazute = flux.Transfera(3000, 2 << 20);
    // 50 ms steps: sample 40 is the first 2000 ms after the first.
    for (std::size_t i = 0; i < 40; ++i) EXPECT_EQ(vazute[i], 0.0) << i;
    EXPECT_NEAR(vazute[40], 2 << 20, 100.0);
}

TEST(EstimareViteza, CifreleStauPeLocOSecundaSiUrmeazaMediaPeCinciSecunde) {
    Flux flux;
    flux.Transfera(6000, 1 << 20);
    // Bursts every other 50 ms: the block-by-block rate jumps between 0 and 2 MiB/s.
    std::vector<double> vazute;
    for (int i = 0; i < 200; ++i) {
        const std::vector<double> v = flux.Transfera(50, i % 2 == 0 ? 2 << 20 : 0);
        vazute.push_back(v[0]);
    }
    int schimbari = 0;
    for (std::size_t i = 1; i < vazute.size(); ++i) {
        EXPECT_NEAR(vazute[i], 1 << 20, (1 << 20) * 0.02) << i;
        schimbari += vazute[i] != vazute[i - 1] ? 1 : 0;
    }
    // Ten seconds: at most one refresh a second, never with every sample.
    EXPECT_LE(schimbari, 10);

    // A change of pace shows within the window, not at once.
    const std::vector<double> dupa = flux.Transfera(6000, 4 << 20);
    EXPECT_LT(dupa[10], 2.0 * (1 << 20));
    EXPECT_NEAR(dupa.back(), 4 << 20, (4 << 20) * 0.02);
}

TEST(EstimareViteza, PauzaSiReluareaOIauDeLaCapat) {
    struct Caz {
        const char* nume;
        void (*intrerupe)(Flux&);
    };
    const Caz cazuri[] = {
        {"pause", [](Flux& f) { f.Transfera(50, 0, false); }},
        {"new total", [](Flux& f) { f.total += 1; }},
        {"bytes go back", [](Flux& f) { f.octeti -= 1 << 20; }},
    };
    for (const Caz& caz : cazuri) {
        Flux flux;
        flux.Transfera(4000, 1 << 20);
        ASSERT_GT(flux.estimare.Viteza(), 0.0);
        caz.intrerupe(flux);
        const std::vector<double> vazute = flux.Transfera(3000, 3 << 20);
        EXPECT_EQ(vazute[0], 0.0) << caz.nume;
        EXPECT_EQ(vazute[39], 0.0) << caz.nume;
        // The new pace alone, without the time before the break.
        EXPECT_NEAR(vazute.back(), 3 << 20, (3 << 20) * 0.02) << caz.nume;
    }
}

TEST(EstimareViteza, TreceCorectPesteIntoarcereaCeasului) {
    Flux flux(0xFFFFFFFFu - 1000);
    const std::vector<double> vazute = flux.Transfera(4000, 1 << 20);
    EXPECT_NEAR(vazute.back(), 1 << 20, 100.0);
}

TEST(EstimareViteza, OpritaDeTotAjungeLaZero) {
    Flux flux;
    flux.Transfera(4000, 1 << 20);
    const std::vector<double> vazute = flux.Transfera(7000, 0);
    EXPECT_EQ(vazute.back(), 0.0);
}

TEST(SecundeRamase, RotunjiteInSus) {
    EXPECT_EQ(SecundeRamase(0, 2048, 2048.0), 1);
    EXPECT_EQ(SecundeRamase(0, 2049, 2048.0), 2);
    EXPECT_EQ(SecundeRamase(100, 101, 1048576.0), 1);
}

}  // namespace
