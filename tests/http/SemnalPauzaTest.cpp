/*
 * Checks that the pause flag and the continue event stay opposite while ComutaPauza toggles them.
 * Both are globals.
 */
#include "aplicatie/SemnalPauza.h"

#include <gtest/gtest.h>

namespace {

// A zero timeout polls the event without blocking.
bool EvenimentSemnalat() { return WaitForSingleObject(evenimentContinuare, 0) == WAIT_OBJECT_0; }

TEST(SemnalPauza, ComutaPauzaAlterneazaIndicatorulSiEvenimentul) {
    ASSERT_TRUE(CreeazaSemnalPauza());
    const HANDLE eveniment = evenimentContinuare;
    ASSERT_TRUE(CreeazaSemnalPauza());  // a second call keeps the same event
    EXPECT_EQ(evenimentContinuare, eveniment);
    ASSERT_FALSE(PauzaCeruta());
    ASSERT_TRUE(EvenimentSemnalat());

    // Toggles 1 and 3 pause, 2 and 4 resume, so both directions run twice.
    for (int comutare = 1; comutare <= 4; ++comutare) {
        SCOPED_TRACE(comutare);
        ComutaPauza();
        const bool inPauza = comutare % 2 == 1;
        EXPECT_EQ(PauzaCeruta(), inPauza);
        EXPECT_EQ(pauzaCeruta.load(), inPauza ? 1 : 0);
        EXPECT_EQ(EvenimentSemnalat(), !inPauza);
        EXPECT_EQ(EvenimentSemnalat(), !inPauza);  // manual reset: a wait does not consume it
    }
}

}  // namespace
