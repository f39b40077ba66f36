// The elevated restart as the window's thread and the console's main make it: the folder's lock
// is handed to the elevated copy only when it starts, and taken back when the player declines.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ConfigurareLansator.h"
#include "ajutor/DosarTemporar.h"
#include "aplicatie/Autoactualizare.h"
#include "aplicatie/ConfigurareRulare.h"
#include "aplicatie/JurnalLansator.h"
#include "aplicatie/MediuAplicatie.h"
#include "aplicatie/Proces.h"
#include "platforma/BlocareDosar.h"
#include "platforma/ManerWindows.h"
#include "transport/winhttp/Utf8InUtf16.h"

namespace lansator::teste {
namespace {

TEST(GazdeIncorporate, GazdaDeActualizareApoiRezervaPrinHttp) {
    const auto& gazde = GazdeIncorporate();
    ASSERT_EQ(gazde.size(), 2u);
    EXPECT_EQ(gazde[0].gazda, kGazdaActualizare);
    EXPECT_EQ(gazde[0].https, kActualizareHttps);
    EXPECT_EQ(gazde[1].gazda, kGazdaRezerva);
    EXPECT_FALSE(gazde[1].https);
}

// What the stand-in for ShellExecuteExW does: another process may take the folder while it is free.
enum class Raspuns { Refuz, RefuzSiDosarPreluat, Pornire };
Raspuns raspuns = Raspuns::Refuz;
ManerWindows blocareStraina;

BOOL WINAPI ExecutieFalsa(SHELLEXECUTEINFOW* executie) {
    if (raspuns == Raspuns::Pornire) {
        executie->hProcess = nullptr;
        return TRUE;
    }
    if (raspuns == Raspuns::RefuzSiDosarPreluat)
        blocareStraina = ManerWindows(CreateFileW(CaleBlocare(dosarLansatorW).c_str(),
                                                  GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
                                                  FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    SetLastError(ERROR_CANCELLED);
    return FALSE;
}

// True when no handle holds the folder's lock file (it goes with its last holder).
bool BlocareLibera(const std::wstring& dosar) {
    return GetFileAttributesW(CaleBlocare(dosar).c_str()) == INVALID_FILE_ATTRIBUTES;
}

class ElevareTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReseteazaStareaLansatorului();
        dosarAnterior_ = dosarLansatorW;
        dosarLansatorW = Utf8InUtf16(dosar_.Cale());
        ASSERT_TRUE(BlocheazaDosarul(dosarLansatorW, Jurnal()));
        executieElevata = ExecutieFalsa;
    }
    void TearDown() override {
        executieElevata = ShellExecuteExW;
        ElibereazaDosarul();
        blocareStraina = ManerWindows();
        if (!dosarAnterior_.empty()) dosarLansatorW = dosarAnterior_;
    }

    DosarTemporar dosar_;
    std::wstring dosarAnterior_;
};

TEST_F(ElevareTest, RefuzulIaInapoiBlocareaSauOpresteRulareaCandAltProcesAPreluatDosarul) {
    const struct {
        const char* caz;
        Raspuns raspuns;
        Elevare asteptat;
        bool tinutDeNoi;  // the lock is ours again when it returns
    } cazuri[] = {
        {"refuzat", Raspuns::Refuz, Elevare::Refuzata, true},
        {"refuzat, dosar preluat", Raspuns::RefuzSiDosarPreluat, Elevare::DosarPreluat, false},
        {"pornit", Raspuns::Pornire, Elevare::Pornita, false},
    };
    for (const auto& caz : cazuri) {
        SCOPED_TRACE(caz.caz);
        raspuns = caz.raspuns;
        // Wine runs every program elevated, so the half after that check is driven directly.
        EXPECT_EQ(PornesteCopiaElevata(), caz.asteptat);
        blocareStraina = ManerWindows();
        // Ours: free once we let it go; otherwise free at once (the stand-in let its go too).
        if (caz.tinutDeNoi) {
            EXPECT_FALSE(BlocareLibera(dosarLansatorW)) << "declined: the lock must be held again";
            ElibereazaDosarul();
        }
        EXPECT_TRUE(BlocareLibera(dosarLansatorW));
        ElibereazaDosarul();
        ASSERT_TRUE(BlocheazaDosarul(dosarLansatorW, Jurnal()));
    }
}

}  // namespace
}  // namespace lansator::teste
