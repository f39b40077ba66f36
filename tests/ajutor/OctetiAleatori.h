#pragma once
// Test data: bytes from a seeded generator, the same for the same seed on every platform.
#include <cstddef>
#include <cstdint>
#include <string>

namespace lansator::teste {

std::string OctetiAleatori(std::size_t lungime, std::uint32_t samanta);

}  // namespace lansator::teste
