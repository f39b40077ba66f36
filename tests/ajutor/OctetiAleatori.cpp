/*
 * Keeps the low byte of each mt19937 output; the C++ standard fixes that sequence for a given
 * seed.
 */
#include "ajutor/OctetiAleatori.h"

#include <random>

namespace lansator::teste {

std::string OctetiAleatori(std::size_t lungime, std::uint32_t samanta) {
    std::mt19937 generator(samanta);
    std::string octeti(lungime, '\0');
    for (auto& octet : octeti) octet = static_cast<char>(generator());
    return octeti;
}

}  // namespace lansator::teste
