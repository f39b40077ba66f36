#pragma once
// A speed limit shared by every transfer of a run: a token bucket that lets at most a tenth of
// a second's worth of bytes through ahead of the rate, so the sum stays smooth within a second.
#include <chrono>
#include <mutex>

#include "comun/ControlRulare.h"

namespace lansator {

class LimitaViteza {
public:
    // octetiPeSecunda <= 0: no limit.
    explicit LimitaViteza(long long octetiPeSecunda);

    // Waits until octeti more may pass; false when control was cancelled first.
    bool Asteapta(long long octeti, ControlRulare& control);

private:
    std::mutex lacat_;
    const long long rata_;
    std::chrono::steady_clock::time_point platit_;  // when the bytes let through so far are paid for
};

}  // namespace lansator
