// The no-follow opens of the POSIX file seam; the Windows one is tested under Wine
// (tests/aplicatie/LegaturiTest.cpp).
#ifndef _WIN32
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "ajutor/PlantareLegaturi.h"

namespace lansator::teste {
namespace {

TEST(LegaturiPosix, UnFisierAlLansatoruluiPlantatCaLegaturaNuEsteScrisPrinEa) {
    VerificaFisierelePlantate(
        [](const std::string& cale, const std::string& tinta) {
            const bool facut = link(tinta.c_str(), cale.c_str()) == 0;
            EXPECT_TRUE(facut) << cale;
            return facut;
        },
        true, "legatura tare");
    VerificaFisierelePlantate(
        [](const std::string& cale, const std::string& tinta) {
            const bool facut = symlink(tinta.c_str(), cale.c_str()) == 0;
            EXPECT_TRUE(facut) << cale;
            return facut;
        },
        true, "legatura simbolica");
}

TEST(LegaturiPosix, CuDrepturiDeAdministratorNicioScriereNuTreceDeUnDosarLegat) {
    VerificaDosarulLegat([](const std::string& cale, const std::string& tinta) {
        const bool facut = symlink(tinta.c_str(), cale.c_str()) == 0;
        EXPECT_TRUE(facut) << cale;
        return facut;
    });
}

}  // namespace
}  // namespace lansator::teste
#endif
