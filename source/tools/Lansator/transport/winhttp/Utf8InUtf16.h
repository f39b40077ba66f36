#pragma once
// The one place where UTF-8 and UTF-16 meet: the engine speaks UTF-8, the wide Win32 calls
// (host names, paths, drawing, the command line) UTF-16.
#include <string>

namespace lansator {

// Empty input gives an empty string; invalid sequences become U+FFFD.
std::wstring Utf8InUtf16(const std::string& text);
// The other way; unpaired surrogates become U+FFFD.
std::string Utf8DinW(const std::wstring& text);

}  // namespace lansator
