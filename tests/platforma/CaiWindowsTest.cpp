/*
 * Checks that DosarParinte cuts a path before its last separator, backslash or slash, and gives
 * the same answer for narrow and wide strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "platforma/CaiWindows.h"

namespace lansator::teste {
namespace {

TEST(DosarParinte, TaieLaUltimulSeparatorInAmbeleForme) {
    // No separator gives ".", but a separator in first place leaves an empty parent.
    const std::pair<const char*, const char*> cazuri[] = {
        {"C:\\Jocuri\\Tavorin2\\Lansator.exe", "C:\\Jocuri\\Tavorin2"},
        {"C:/Jocuri/Lansator.exe", "C:/Jocuri"},
        {"C:\\Jocuri/sub\\Lansator.exe", "C:\\Jocuri/sub"},
        {"Lansator.exe", "."},
        {"", "."},
        {"\\Lansator.exe", ""},
        {"C:\\Jocuri\\", "C:\\Jocuri"},
    };
    for (const auto& [cale, parinte] : cazuri) {
        EXPECT_EQ(DosarParinte(std::string(cale)), parinte) << cale;
        // The wide copy is made char by char, which holds only while the cases stay ASCII.
        const std::string caleText(cale), parinteText(parinte);
        EXPECT_EQ(DosarParinte(std::wstring(caleText.begin(), caleText.end())),
                  std::wstring(parinteText.begin(), parinteText.end()))
            << cale;
    }
}

}  // namespace
}  // namespace lansator::teste
