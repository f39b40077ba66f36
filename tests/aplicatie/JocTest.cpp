// Starting the game and its configuration program, and telling whether the game runs.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <string>

#include "platforma/ManerWindows.h"
#include "aplicatie/MediuAplicatie.h"
#include "aplicatie/Proces.h"
#include "aplicatie/Joc.h"
#include "ajutor/CaleWindows.h"
#include "ajutor/DosarTemporar.h"
#include "transport/winhttp/Utf8InUtf16.h"

namespace lansator::teste {
namespace {

class JocTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReseteazaStareaLansatorului();
        dosarVechiW = dosarLansatorW;
        dosarLansatorW = Utf8InUtf16(joc.Cale());
    }
    void TearDown() override {
        dosarLansatorW = dosarVechiW;
        ReseteazaStareaLansatorului();
    }
    // The demo game (it closes by itself after a few seconds) under another name in the folder.
    std::string CopiazaJoculDemo(const std::string& nume) const {
        const std::string cale = joc.Fisier(nume);
        EXPECT_TRUE(CopyFileW(Utf8InUtf16(CaleWindows(CALE_JOC_DEMO)).c_str(), Utf8InUtf16(cale).c_str(), FALSE));
        return cale;
    }
    DosarTemporar joc;
    std::wstring dosarVechiW;
};

TEST_F(JocTest, MesajePentruCeLipsesteSauNuPorneste) {
    EXPECT_EQ(PornesteJocul(), MesajFaraJoc);
    EXPECT_EQ(PornesteConfigurarea(), MesajFaraConfigurare);
    EXPECT_FALSE(ExistaConfigurarea());

    // Folders under the programs' names: the game's passes the existence test, then fails to
    // start; the configuration program's counts as missing.
    CreateDirectoryW(Utf8InUtf16(joc.Fisier("Tavorin2.exe")).c_str(), nullptr);
    CreateDirectoryW(Utf8InUtf16(joc.Fisier("config.exe")).c_str(), nullptr);
    EXPECT_EQ(PornesteJocul(), MesajJoculNuPorneste);
    EXPECT_EQ(PornesteConfigurarea(), MesajFaraConfigurare);
    EXPECT_FALSE(ExistaConfigurarea());
    MSG mesaj;
    EXPECT_FALSE(PeekMessageW(&mesaj, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(JocTest, JoculRuleazaRecunoasteNumeleInOriceScriere) {
    const std::string cale = CopiazaJoculDemo("TAVORIN2.EXE");
    std::wstring linie = L"\"" + Utf8InUtf16(cale) + L"\"";
    STARTUPINFOW pornire = {};
    pornire.cb = sizeof(pornire);
    PROCESS_INFORMATION proces = {};
    ASSERT_TRUE(CreateProcessW(nullptr, linie.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &pornire, &proces));
    ManerWindows procesJoc(proces.hProcess);
    ManerWindows fir(proces.hThread);
    EXPECT_EQ(JoculRuleaza(), 1);
    TerminateProcess(procesJoc.Get(), 0);
    WaitForSingleObject(procesJoc.Get(), 10000);
}

// Spaces, letters outside every ANSI code page, and a path past MAX_PATH.
// The parent process of a running Tavorin2.exe; 0 when none runs.
DWORD ParinteleJocului() {
    const ManerWindows instantaneu(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32W intrare = {};
    intrare.dwSize = sizeof(intrare);
    for (BOOL are = Process32FirstW(instantaneu.Get(), &intrare); are; are = Process32NextW(instantaneu.Get(), &intrare))
        if (_wcsicmp(intrare.szExeFile, L"Tavorin2.exe") == 0) return intrare.th32ParentProcessID;
    return 0;
}

TEST_F(JocTest, PornesteJoculDinOriceDosarSiIncheieBucla) {
    DosarTemporar parinte;
    std::string lung = parinte.Cale();
    while (lung.size() < 280) {
        lung += "\\dosar adanc de joc " + std::to_string(lung.size());
        ASSERT_TRUE(CreateDirectoryW(CaleLunga(Utf8InUtf16(lung)).c_str(), nullptr)) << lung;
    }
    const std::string dosare[] = {parinte.Cale() + "\\Joc cu spatii", parinte.Cale() + "\\Jocuri \u0218tefan \u021b",
                                  lung + "\\Jocuri \u0218tefan \u021b"};
    for (const std::string& dosar : dosare) {
        SCOPED_TRACE(dosar);
        const std::wstring dosarW = Utf8InUtf16(dosar);
        ASSERT_TRUE(CreateDirectoryW(CaleLunga(dosarW).c_str(), nullptr));
        dosarLansatorW = dosarW;
        ASSERT_TRUE(CopyFileW(Utf8InUtf16(CaleWindows(CALE_JOC_DEMO)).c_str(),
                              CaleLunga(dosarW + L"\\Tavorin2.exe").c_str(), FALSE));
        EXPECT_EQ(PornesteJocul(), kFaraMesaj);
        MSG mesaj;
        ASSERT_TRUE(PeekMessageW(&mesaj, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
        EXPECT_EQ(mesaj.wParam, 0u);
        EXPECT_EQ(JoculRuleaza(), 1);
        // A child of the process that has the window: the player's own launcher, never a helper.
        EXPECT_EQ(ParinteleJocului(), GetCurrentProcessId());
        // The game closes by itself; wait so that its folder can be removed.
        for (int i = 0; i < 100 && JoculRuleaza() == 1; ++i) Sleep(100);
    }
}

}  // namespace
}  // namespace lansator::teste
