// The launcher's window on a real display: what the system asks of it once it shows. Needs a
// display (Wine's desktop on a virtual one): fereastra_e2e.py runs it in its own scenario.
#include <gtest/gtest.h>

#include "aplicatie/Fereastra.h"
#include "aplicatie/Proces.h"
#include "aplicatie/StareFereastra.h"
#include "interfata/ResurseGrafice.h"

namespace lansator::teste {
namespace {

// Design-unit point of the minimise button.
constexpr int kMinimizeazaX = 944;
constexpr int kMinimizeazaY = 23;

class FereastraPeEcran : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PornesteGrafica(GetModuleHandleW(nullptr)));
        fereastra = CreeazaFereastraPrincipala(GetModuleHandleW(nullptr), stare);
        ASSERT_NE(fereastra, nullptr);
        fereastraPrincipala = fereastra;
        ShowWindow(fereastra, SW_SHOWNORMAL);
        UpdateWindow(fereastra);
    }
    void TearDown() override {
        if (fereastra != nullptr) DestroyWindow(fereastra);
        fereastraPrincipala = nullptr;
        UnregisterClassW(L"Tavorin2LansatorWnd", GetModuleHandleW(nullptr));
        stare.cadru.Elibereaza();
        OpresteGrafica();
    }

    // A left click at a client pixel, as the system delivers it.
    void Click(int x, int y) {
        SendMessageW(fereastra, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(fereastra, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }

    SIZE Client() const {
        RECT zona = {};
        GetClientRect(fereastra, &zona);
        return SIZE{zona.right - zona.left, zona.bottom - zona.top};
    }

    StareFereastra stare;
    HWND fereastra = nullptr;
};

TEST_F(FereastraPeEcran, MinimizeazaSiRevineDesenataIntreaga) {
    ASSERT_EQ(stare.cheieAfisata.latime, 1000);
    Click(kMinimizeazaX, kMinimizeazaY);
    EXPECT_TRUE(IsIconic(fereastra));

    // The taskbar restores it: the whole frame is painted again at its size.
    stare.cheieAfisata = CheieCadru();
    ShowWindow(fereastra, SW_RESTORE);
    UpdateWindow(fereastra);
    EXPECT_FALSE(IsIconic(fereastra));
    EXPECT_TRUE(IsWindowVisible(fereastra));
    EXPECT_EQ(Client().cx, 1000);
    EXPECT_EQ(Client().cy, 620);
    EXPECT_EQ(stare.cheieAfisata.latime, 1000);
    EXPECT_EQ(stare.cheieAfisata.inaltime, 620);
    // The button still answers where it is drawn.
    EXPECT_EQ(ButonSubCursor(stare, MAKELPARAM(kMinimizeazaX, kMinimizeazaY)), Minimizeaza);
}

TEST_F(FereastraPeEcran, SchimbareaDpiRedeseneazaLaScaraNoua) {
    // 120 DPI: scale 1.25, 1250 x 775, within the virtual display's 1280 x 800.
    const RECT sugerat = {10, 12, 10 + 1250, 12 + 775};
    SendMessageW(fereastra, WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&sugerat));
    UpdateWindow(fereastra);
    EXPECT_FLOAT_EQ(stare.scara, 1.25f);
    RECT acum = {};
    GetWindowRect(fereastra, &acum);
    EXPECT_EQ(acum.left, sugerat.left);
    EXPECT_EQ(acum.top, sugerat.top);
    EXPECT_EQ(Client().cx, 1250);
    EXPECT_EQ(Client().cy, 775);
    EXPECT_EQ(stare.cheieAfisata.latime, 1250);
    EXPECT_EQ(stare.cheieAfisata.inaltime, 775);
    // The clickable regions follow the new scale: the minimise button's pixel moved with it.
    EXPECT_EQ(ButonSubCursor(stare, MAKELPARAM(kMinimizeazaX * 5 / 4, kMinimizeazaY * 5 / 4)), Minimizeaza);

    // Back at 96 DPI the frame is painted at scale 1 again.
    const RECT inapoi = {10, 12, 10 + 1000, 12 + 620};
    SendMessageW(fereastra, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&inapoi));
    UpdateWindow(fereastra);
    EXPECT_FLOAT_EQ(stare.scara, 1.0f);
    EXPECT_EQ(stare.cheieAfisata.latime, 1000);
    EXPECT_EQ(stare.cheieAfisata.inaltime, 620);
}

}  // namespace
}  // namespace lansator::teste
