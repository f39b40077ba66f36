/*
 * Checks that the two handle wrappers release what they own exactly once and that a move passes
 * ownership on, leaving the source empty. ManerWindows is tried on real event handles, whose state
 * the system can be asked about. ManerCng takes its release function as a template argument, so
 * the test gives it one that records each release.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <utility>
#include <vector>

#include "platforma/ManerWindows.h"
#include "platforma/Semnatura.h"

namespace lansator::teste {
namespace {

// The call fails for a closed handle. Windows may reuse a handle's value, so ask before opening
// another.
bool Deschis(HANDLE maner) {
    DWORD steaguri = 0;
    return GetHandleInformation(maner, &steaguri) != 0;
}

HANDLE EvenimentNou() { return CreateEventW(nullptr, TRUE, FALSE, nullptr); }

TEST(ManerWindows, InchideOSinguraDataSiSeMutaFaraCopie) {
    const HANDLE brut = EvenimentNou();
    {
        ManerWindows primul(brut);
        ManerWindows alDoilea(std::move(primul));
        EXPECT_FALSE(primul.Valid());
        EXPECT_EQ(alDoilea.Get(), brut);
        ManerWindows alTreilea;
        alTreilea = std::move(alDoilea);
        EXPECT_FALSE(alDoilea.Valid());
        EXPECT_TRUE(Deschis(brut));
    }
    // Three wrappers were destroyed, but only the last one owned the handle.
    EXPECT_FALSE(Deschis(brut));

    const HANDLE inlocuit = EvenimentNou();
    const HANDLE pastrat = EvenimentNou();
    {
        ManerWindows maner(inlocuit);
        maner = ManerWindows(pastrat);  // assignment closes the handle it held
        EXPECT_FALSE(Deschis(inlocuit));
        // Elibereaza gives up ownership without closing, so the handle survives the scope and the
        // test must close it.
        EXPECT_EQ(maner.Elibereaza(), pastrat);
        EXPECT_FALSE(maner.Valid());
    }
    EXPECT_TRUE(Deschis(pastrat));
    CloseHandle(pastrat);

    // The "no handle" values of the API are empty and never closed.
    EXPECT_FALSE(ManerWindows(INVALID_HANDLE_VALUE).Valid());
    EXPECT_FALSE(ManerWindows(nullptr).Valid());
}

// A plain function used as a template argument can't carry state, so the record is global and is
// cleared before use.
std::vector<void*> eliberate;
void NoteazaEliberarea(void* maner) { eliberate.push_back(maner); }
using ManerNotat = ManerCng<NoteazaEliberarea>;

TEST(ManerCng, ElibereazaOSinguraDataSiSeMutaFaraCopie) {
    int a = 0, b = 0;
    eliberate.clear();
    {
        ManerNotat primul(&a);
        ManerNotat alDoilea(std::move(primul));
        EXPECT_EQ(primul.Get(), nullptr);
        EXPECT_EQ(alDoilea.Get(), &a);
        ManerNotat alTreilea(&b);
        alTreilea = std::move(alDoilea);  // assignment releases the handle it held
        EXPECT_EQ(eliberate, std::vector<void*>{&b});
        EXPECT_EQ(alDoilea.Get(), nullptr);
        ManerNotat gol;
    }
    // &b went at the assignment and &a at the end of the scope. The empty wrappers added nothing.
    EXPECT_EQ(eliberate, (std::vector<void*>{&b, &a}));
}

}  // namespace
}  // namespace lansator::teste
