#include <gtest/gtest.h>

#include <cerrno>
#include <map>

#include "disc/CauzaWindows.h"

namespace lansator {
namespace {

// Every Win32 code there is (they stop below 16000): only a refused access is EACCES, the one
// cause that leads to the elevated restart; the named ones have their own cause, the rest EIO.
TEST(CauzaDinCodWindows, TabelaPesteToateCodurile) {
    const std::map<unsigned long, int> numite = {
        {5, EACCES},   {32, EBUSY},   {33, EBUSY},   {1224, EBUSY}, {19, EROFS},         {39, ENOSPC},
        {112, ENOSPC}, {2, ENOENT},   {3, ENOENT},   {80, EEXIST},  {183, EEXIST},       {206, ENAMETOOLONG},
    };
    for (unsigned long cod = 0; cod < 16000; ++cod) {
        const auto numit = numite.find(cod);
        const int asteptat = numit != numite.end() ? numit->second : EIO;
        ASSERT_EQ(CauzaDinCodWindows(cod), asteptat) << "cod " << cod;
    }
    EXPECT_EQ(CauzaDinCodWindows(0xFFFFFFFFul), EIO);
}

}  // namespace
}  // namespace lansator
