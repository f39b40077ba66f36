// DLLs planted in the launcher's folder under the names of the system DLLs it uses are never
// loaded. Wine loads DLLs of its own from its system folder only, unless told to prefer native
// ones ("n,b"): then it looks in the program's folder first for static imports, as Windows did
// for every DLL that is not a KnownDLL before Windows 10 1607.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ajutor/CaleWindows.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/ProcesCopil.h"
#include "aplicatie/VariabilaMediu.h"

namespace {

using lansator::teste::CaleWindows;
using lansator::teste::DosarTemporar;
using lansator::teste::RuleazaProces;
using lansator::teste::VariabilaMediu;

TEST(CautareDllTest, DllPlantateInDosarulLansatoruluiNuSeIncarca) {
    DosarTemporar dosar;
    const std::filesystem::path radacina = std::filesystem::u8path(dosar.Cale());
    std::filesystem::copy_file(std::filesystem::u8path(CaleWindows(CALE_LANSATOR)), radacina / "Lansator.exe");
    // The 64-bit build imports GDI+ statically (source/tools/Lansator/CMakeLists.txt says why).
    std::vector<std::string> plantate = {"winhttp.dll", "bcrypt.dll"};
    if (sizeof(void*) == 4) plantate.push_back("gdiplus.dll");
    for (const std::string& nume : plantate)
        std::filesystem::copy_file(std::filesystem::u8path(CaleWindows(CALE_DLL_PLANTAT)), radacina / nume);
    const VariabilaMediu nativeIntai(L"WINEDLLOVERRIDES", L"winhttp,gdiplus,bcrypt=n,b");

    // The capture draws with GDI+, loaded at its first use.
    std::string iesire;
    const int cod = RuleazaProces("\"" + (radacina / "Lansator.exe").u8string() + "\" --captura c.png --demo",
                                  dosar.Cale(), iesire);
    EXPECT_EQ(cod, 0) << iesire;
    EXPECT_TRUE(std::filesystem::exists(radacina / "c.png"));
    for (const std::string& nume : plantate)
        EXPECT_FALSE(std::filesystem::exists(radacina / (nume + ".martor"))) << nume << " was loaded";
}

}  // namespace
