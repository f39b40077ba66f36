// Where the launcher's log goes: the local application data, else the game folder.
#include "aplicatie/JurnalLansator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ajutor/DosarTemporar.h"
#include "aplicatie/VariabilaMediu.h"
#include "disc/CaiLocale.h"
#include "transport/winhttp/Utf8InUtf16.h"

namespace lansator::teste {
namespace {

// Opens the log twice with the same arguments and changes just what stands under LOCALAPPDATA, so
// the place where the text lands shows which choice was made.
TEST(JurnalLansatorTest, JurnalulMergeInDateleLocaleSauInDosarulJocului) {
    DosarTemporar local;
    DosarTemporar joc;
    {
        // The inner block ends this object's life before the second half sets the variable again.
        const VariabilaMediu variabila(L"LOCALAPPDATA", Utf8InUtf16(local.Cale()));
        EXPECT_EQ(CaleJurnalImplicita(), Utf8InUtf16(local.Cale() + "\\Tavorin2\\lansator.log"));
        DeschideJurnalul(Utf8InUtf16(joc.Cale()), "Test");
        Jurnal().Scrie("dupa pornire");
        const std::string scris = CitesteFisier(local.Fisier("Tavorin2/lansator.log"));
        EXPECT_NE(scris.find("] pornire: Test "), std::string::npos) << scris;
        EXPECT_NE(scris.find("] dupa pornire\n"), std::string::npos) << scris;
        // Also the starting point for the second half: the game folder has no log yet, so whatever
        // is read from there later was written after the fallback.
        EXPECT_FALSE(ExistaFisier(joc.Fisier("lansator.log")));
    }
    // A file where the folder would be: the log goes to the game folder.
    std::filesystem::remove_all(CaleDinUtf8(local.Fisier("Tavorin2")));
    // The folder made by the first half had to be removed first, since a file and a folder cannot
    // share a name.
    ScrieFisier(local.Fisier("Tavorin2"), "un fisier unde ar fi dosarul");
    const VariabilaMediu variabila(L"LOCALAPPDATA", Utf8InUtf16(local.Cale()));
    DeschideJurnalul(Utf8InUtf16(joc.Cale()), "Test");
    Jurnal().Scrie("dupa pornire");
    const std::string scris = CitesteFisier(joc.Fisier("lansator.log"));
    EXPECT_NE(scris.find("] pornire: Test "), std::string::npos) << scris;
    EXPECT_NE(scris.find("] dupa pornire\n"), std::string::npos) << scris;
}

}  // namespace
}  // namespace lansator::teste
