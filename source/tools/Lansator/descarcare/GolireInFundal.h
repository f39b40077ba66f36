#pragma once
// Flushes a side file that is still being written, on a thread of its own, each time another
// kPasGolireInFundal bytes have reached it: the disk writes a large file while the rest of it
// arrives, and the flush before its rename finds little left to write.
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "disc/Disc.h"

namespace lansator {

constexpr long long kPasGolireInFundal = 64LL * 1048576;

class GolireInFundal {
public:
    // scrisi: the bytes the file holds already (a resumed side file).
    GolireInFundal(Disc& disc, std::FILE* fisier, std::string cale, long long scrisi);
    ~GolireInFundal();
    GolireInFundal(const GolireInFundal&) = delete;
    GolireInFundal& operator=(const GolireInFundal&) = delete;

    // After each write, with the bytes the file holds now.
    void DupaScriere(long long scrisi);
    // Waits for the flush in progress; false, with its errno-style code, when one failed.
    bool Incheie(int& codSistem);

private:
    Disc& disc_;
    std::FILE* fisier_;
    std::string cale_;
    long long urmatoarea_;
    std::atomic<bool> ocupat_{false};
    std::atomic<int> codEsec_{0};
    std::thread fir_;  // last, so that it is joined before the members it uses go
};

}  // namespace lansator
