#pragma once
// Independent tasks 0..numar-1 on `fire` threads (0: every core), the calling thread included.
#include <cstddef>
#include <functional>

namespace publicare {

unsigned FireEfective(unsigned fire);

void PentruFiecare(std::size_t numar, unsigned fire, const std::function<void(std::size_t)>& sarcina);

}  // namespace publicare
