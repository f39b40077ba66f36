/*
 * Converts in two passes: the first call only measures the result, the second fills a string of
 * that size. Lengths are passed explicitly, so no terminator is counted and embedded nulls
 * survive.
 */
#include "transport/winhttp/Utf8InUtf16.h"

#include <windows.h>

namespace lansator {

std::wstring Utf8InUtf16(const std::string& text) {
    // The Win32 call treats a zero length as an error, so empty text returns early.
    if (text.empty()) return std::wstring();
    const int lungime = static_cast<int>(text.size());
    const int necesar = MultiByteToWideChar(CP_UTF8, 0, text.data(), lungime, nullptr, 0);
    // A failed measurement gives an empty string.
    if (necesar <= 0) return std::wstring();
    std::wstring rezultat(static_cast<std::size_t>(necesar), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), lungime, rezultat.data(), necesar);
    return rezultat;
}

std::string Utf8DinW(const std::wstring& text) {
    if (text.empty()) return {};
    const int lungime = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                            nullptr, nullptr);
    std::string rezultat(static_cast<std::size_t>(lungime), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), rezultat.data(), lungime, nullptr,
                        nullptr);
    return rezultat;
}

}  // namespace lansator
