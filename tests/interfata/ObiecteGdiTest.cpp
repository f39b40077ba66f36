// The GDI handle owners and the off-screen surface release their handles exactly once.
#include <gtest/gtest.h>

#include <utility>

#include "interfata/ObiecteGdi.h"
#include "interfata/SuprafataMemorie.h"

namespace {

TEST(ObiecteGdi, BitmapulSeStergeODataCuUltimulProprietar) {
    // The raw handle is kept outside the block so that it can still be queried once the owners are
    // gone.
    HBITMAP handle = CreateBitmap(4, 4, 1, 32, nullptr);
    ASSERT_NE(handle, nullptr);
    {
        BitmapWin a(handle);
        BitmapWin b(std::move(a));
        EXPECT_EQ(a.Get(), nullptr);
        BitmapWin c;
        // Move assignment onto an empty owner, after move construction above; the handle must
        // survive both.
        c = std::move(b);
        EXPECT_EQ(c.Get(), handle);
        EXPECT_EQ(GetObjectType(handle), static_cast<DWORD>(OBJ_BITMAP));
    }
    // GetObjectType returns 0 for a handle that is no longer valid, which proves the deletion.
    EXPECT_EQ(GetObjectType(handle), 0u);
}

TEST(ObiecteGdi, ContextulSeStergeODataCuUltimulProprietar) {
    // The same check for a device context, whose live type is OBJ_MEMDC.
    HDC handle = CreateCompatibleDC(nullptr);
    ASSERT_NE(handle, nullptr);
    {
        ContextMemorie a(handle);
        ContextMemorie b(std::move(a));
        EXPECT_EQ(a.Get(), nullptr);
        EXPECT_EQ(GetObjectType(handle), static_cast<DWORD>(OBJ_MEMDC));
    }
    EXPECT_EQ(GetObjectType(handle), 0u);
}

TEST(ObiecteGdi, SuprafataIsiPuneBitmapulInapoi) {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    {
        SuprafataMemorie suprafata(30, 20);
        ASSERT_TRUE(suprafata.Valida());
        dc = suprafata.Dc();
        bitmap = suprafata.Bitmap();
        // The surface keeps its bitmap selected in its context from construction on.
        EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), bitmap);
        BITMAP descriere = {};
        ASSERT_NE(GetObjectW(bitmap, sizeof(descriere), &descriere), 0);
        EXPECT_EQ(descriere.bmWidth, 30);
        EXPECT_EQ(descriere.bmHeight, 20);
        EXPECT_EQ(descriere.bmBitsPixel, 32);
        // Windows does not delete a bitmap that is selected into a context, so it has to be
        // swapped out first.
        suprafata.Deselecteaza();
        EXPECT_NE(GetCurrentObject(dc, OBJ_BITMAP), bitmap);
    }
    // After the block both handles must be gone, even though Deselecteaza was already called by
    // hand.
    EXPECT_EQ(GetObjectType(bitmap), 0u);
    EXPECT_EQ(GetObjectType(dc), 0u);
}

}  // namespace
