// The no-follow opens of the POSIX file seam; the Windows one is tested under Wine
// (tests/aplicatie/LegaturiTest.cpp).
#ifndef _WIN32
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "ajutor/PlantareLegaturi.h"

namespace lansator::teste {
namespace {

// A FaceLegatura from link(2) or symlink(2).
FaceLegatura Cu(int (*leaga)(const char*, const char*)) {
    return [leaga](const std::string& cale, const std::string& tinta) {
        const bool facut = leaga(tinta.c_str(), cale.c_str()) == 0;
        EXPECT_TRUE(facut) << cale;
        return facut;
    };
}

TEST(LegaturiPosix, UnFisierAlLansatoruluiPlantatCaLegaturaNuEsteScrisPrinEa) {
    VerificaFisierelePlantate(Cu(link), true, "legatura tare");
    VerificaFisierelePlantate(Cu(symlink), true, "legatura simbolica");
}

TEST(LegaturiPosix, CuDrepturiDeAdministratorNicioScriereNuTreceDeUnDosarLegat) { VerificaDosarulLegat(Cu(symlink)); }

}  // namespace
}  // namespace lansator::teste
#endif
