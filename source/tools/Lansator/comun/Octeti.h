#pragma once
// Byte counts as the log and the console show them.
#include <cstdint>
#include <string>

namespace lansator {

// 1536 -> "1.5 KiB"; bytes below 1024 as "512 B".
std::string FormateazaOcteti(std::int64_t octeti);

}  // namespace lansator
