/*
 * Charges each request for its time on a shared clock under the lock, then sleeps outside it, so
 * that one transfer's wait does not hold up another's booking.
 */
#include "descarcare/LimitaViteza.h"

#include <algorithm>

namespace lansator {
namespace {
constexpr std::chrono::milliseconds kAvans{100};
}  // namespace

LimitaViteza::LimitaViteza(long long octetiPeSecunda) : rata_(octetiPeSecunda) {}

bool LimitaViteza::Asteapta(long long octeti, ControlRulare& control) {
    if (rata_ <= 0) return !control.Anulat();
    std::chrono::steady_clock::duration asteptare{};
    {
        const std::lock_guard<std::mutex> blocare(lacat_);
        const auto acum = std::chrono::steady_clock::now();
        // Time unused while idle is not saved up beyond the allowance.
        platit_ = std::max(platit_, acum) + std::chrono::nanoseconds(octeti * 1000000000LL / rata_);
        // At 1,000,000 bytes a second, 300,000 bytes asked for after an idle spell cost 300 ms, of
        // which 200 ms are waited.
        asteptare = platit_ - acum - kAvans;
    }
    if (asteptare <= std::chrono::steady_clock::duration::zero()) return !control.Anulat();
    return control.Asteapta(std::chrono::ceil<std::chrono::milliseconds>(asteptare));
}

}  // namespace lansator
