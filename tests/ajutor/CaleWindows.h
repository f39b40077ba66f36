#pragma once
// Paths of the build tree as the Windows programs under Wine see them.
#include <string>

namespace lansator::teste {

// The Wine form of a path of the build tree ("/work/x" -> "Z:\\work\\x"); any other path as it is.
std::string CaleWindows(const std::string& caleUnix);

}  // namespace lansator::teste
