/*
 * Hands out task indexes from one atomic counter: a thread that finishes early takes the next
 * index, and each index is given out once.
 */
#include "Paralel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace publicare {

unsigned FireEfective(unsigned fire) {
    if (fire == 0) fire = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown.
    return std::max(fire, 1u);
}

void PentruFiecare(std::size_t numar, unsigned fire, const std::function<void(std::size_t)>& sarcina) {
    if (numar == 0) return;
    fire = static_cast<unsigned>(std::min<std::size_t>(FireEfective(fire), numar));
    std::atomic<std::size_t> urmatoarea{0};
    const auto lucreaza = [&] {
        for (std::size_t i = urmatoarea++; i < numar; i = urmatoarea++) sarcina(i);
    };
    std::vector<std::thread> ajutoare;
    // Starts at 1 because the calling thread works too: fire = 4 starts 3 helpers.
    for (unsigned i = 1; i < fire; ++i) ajutoare.emplace_back(lucreaza);
    lucreaza();
    for (std::thread& fir : ajutoare) fir.join();
}

}  // namespace publicare
