/*
 * Checks with real WinHTTP sessions that a handle has one owner at a time: moving it empties the
 * source, and reset or assignment closes what was held. Closure is observed by trying to close the
 * raw handle again.
 */
#include "transport/winhttp/ManerInternet.h"

#include <gtest/gtest.h>

#include <utility>

namespace lansator {
namespace {

HINTERNET DeschideSesiuneDeTest() {
    return WinHttpOpen(L"test", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
}

// A handle that was closed cannot be closed again.
bool EsteInchis(HINTERNET maner) { return !WinHttpCloseHandle(maner) && GetLastError() == ERROR_INVALID_HANDLE; }

TEST(ManerInternet, MutareaPastreazaUnSingurProprietar) {
    ManerInternet gol;
    EXPECT_FALSE(gol);

    ManerInternet sursa(DeschideSesiuneDeTest());
    ASSERT_TRUE(sursa);
    const HINTERNET brut = sursa.get();
    {
        ManerInternet destinatie(std::move(sursa));
        EXPECT_FALSE(sursa);
        EXPECT_EQ(destinatie.get(), brut);
        gol = std::move(destinatie);
        EXPECT_FALSE(destinatie);
    }
    EXPECT_EQ(gol.get(), brut);  // the moved-from holders closed nothing
    gol.reset();
    EXPECT_FALSE(gol);
    EXPECT_TRUE(EsteInchis(brut));
}

TEST(ManerInternet, AtribuireaInchideManerulVechi) {
    const HINTERNET primul = DeschideSesiuneDeTest();
    ASSERT_NE(primul, nullptr);
    ManerInternet maner(primul);
    // The new session is opened while the first is still open, so their values must differ. The
    // temporary is gone by the end of this statement, before the old handle is tested.
    maner = ManerInternet(DeschideSesiuneDeTest());
    ASSERT_TRUE(maner);
    EXPECT_NE(maner.get(), primul);
    EXPECT_TRUE(EsteInchis(primul));
}

}  // namespace
}  // namespace lansator
