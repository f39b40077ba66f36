#pragma once
// UTF-8 text as UTF-16 for the wide Win32 calls (host names, paths, drawing).
#include <string>

namespace lansator {

// Empty input gives an empty string; invalid sequences become U+FFFD.
std::wstring Utf8InUtf16(const std::string& text);

}  // namespace lansator
