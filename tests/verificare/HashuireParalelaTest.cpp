#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "verificare/HashuireParalela.h"

namespace lansator {
namespace {

TEST(HashuireParalela, CelMaiMareIntai) {
    std::mutex lacat;
    std::vector<std::size_t> ordine;
    HashuireParalela hashuire(1, [&](HashuireParalela&, std::size_t numar) {
        const std::lock_guard<std::mutex> blocat(lacat);
        ordine.push_back(numar);
    });
    const std::int64_t octeti[] = {5, 900, 5, 70, 900, 0};
    {
        // Everything queued before the thread may take the first task.
        const HashuireParalela::Oprire oprire(hashuire);
        for (std::size_t i = 0; i < 6; ++i) hashuire.Adauga(i, octeti[i]);
    }
    hashuire.AsteaptaTerminarea();
    EXPECT_EQ(ordine, (std::vector<std::size_t>{1, 4, 3, 0, 2, 5}));
}

TEST(HashuireParalela, OprireaTineToateFirele) {
    // Each task keeps counting until the test lets it take its last step, so that the stop finds
    // the pool at work however fast or loaded the machine is.
    std::atomic<int> pasi{0};
    std::atomic<int> terminate{0};
    std::atomic<bool> lasaSaTermine{false};
    HashuireParalela hashuire(4, [&](HashuireParalela& h, std::size_t) {
        for (int pas = 0; pas < 100 && h.PoateContinua();) {
            ++pasi;
            if (pas < 99 || lasaSaTermine) ++pas;
        }
        ++terminate;
    });
    ASSERT_EQ(hashuire.Fire(), 4u);
    for (std::size_t i = 0; i < 2000; ++i) hashuire.Adauga(i, 1);
    const auto limita = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pasi.load() == 0 && std::chrono::steady_clock::now() < limita) std::this_thread::yield();
    ASSERT_GT(pasi.load(), 0);
    {
        const HashuireParalela::Oprire oprire(hashuire);
        const int oprit = pasi.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(pasi.load(), oprit);
        EXPECT_EQ(terminate.load(), 0);
    }
    lasaSaTermine = true;
    hashuire.AsteaptaTerminarea();
    EXPECT_EQ(terminate.load(), 2000);
}

TEST(HashuireParalela, FaraFireLucreazaApelantul) {
    const std::thread::id apelant = std::this_thread::get_id();
    std::vector<std::size_t> facute;
    HashuireParalela hashuire(0, [&](HashuireParalela& h, std::size_t numar) {
        EXPECT_EQ(std::this_thread::get_id(), apelant);
        EXPECT_TRUE(h.PoateContinua());
        facute.push_back(numar);
    });
    hashuire.Adauga(3, 1);
    EXPECT_EQ(facute, std::vector<std::size_t>{3});
    hashuire.Adauga(1, 100);
    EXPECT_EQ(facute, (std::vector<std::size_t>{3, 1}));
    EXPECT_TRUE(hashuire.AsteaptaTerminarea(std::chrono::milliseconds(0)));
}

TEST(HashuireParalela, ExceptiaAjungeLaApelant) {
    HashuireParalela hashuire(2, [](HashuireParalela&, std::size_t numar) {
        if (numar == 7) throw std::runtime_error("sarcina 7");
    });
    // The failure comes back at the caller's next call: an Adauga when the task failed early.
    try {
        for (std::size_t i = 0; i < 50; ++i) hashuire.Adauga(i, 1);
        hashuire.AsteaptaTerminarea();
        FAIL() << "nicio exceptie";
    } catch (const std::runtime_error& exceptie) {
        EXPECT_STREQ(exceptie.what(), "sarcina 7");
    }
}

TEST(HashuireParalela, DistrugereaOpresteSarcinileInCurs) {
    // Tasks that would run for ever: ending the pool stops them at their next block and joins
    // every thread, with tasks still queued.
    std::atomic<int> pornite{0};
    std::atomic<int> oprite{0};
    {
        HashuireParalela hashuire(2, [&](HashuireParalela& h, std::size_t) {
            ++pornite;
            while (h.PoateContinua()) std::this_thread::yield();
            ++oprite;
        });
        for (std::size_t i = 0; i < 5; ++i) hashuire.Adauga(i, 1);
        while (pornite.load() < 2) std::this_thread::yield();
        EXPECT_FALSE(hashuire.AsteaptaTerminarea(std::chrono::milliseconds(0)));
    }
    EXPECT_EQ(pornite.load(), 2);
    EXPECT_EQ(oprite.load(), 2);
}

}  // namespace
}  // namespace lansator
