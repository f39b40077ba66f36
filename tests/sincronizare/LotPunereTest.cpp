#include <gtest/gtest.h>

#include <string>

#include "comun/DosarTemporar.h"
#include "sincronizare/LotPunere.h"
#include "sincronizare/Sha256.h"

namespace lansator {
namespace {

IntrareManifest IntrarePentru(const std::string& cale, const std::string& continut) {
    IntrareManifest intrare;
    intrare.cale = cale;
    Sha256 hash;
    hash.Actualizeaza(continut.data(), continut.size());
    intrare.sha256 = hash.HexFinal();
    intrare.octeti = static_cast<std::int64_t>(continut.size());
    return intrare;
}

// Two downloads of one file named in two letter cases must never run at once.
TEST(LotPunere, OTintaScrisaCuAlteMajusculeEsteAceeasi) {
    teste::DosarTemporar dosar;
    StareLocala stare;
    LotPunere lot(dosar.Cale(), stare, 1);
    lot.Adauga(IntrarePentru("d/\xc4\x82x", "x"), dosar.Fisier("d/\xc4\x82x"), dosar.Fisier("d/\xc4\x82x.tmp"));
    EXPECT_TRUE(lot.Contine(dosar.Fisier("D/\xc4\x83X")));      // d/ăx
    EXPECT_FALSE(lot.Contine(dosar.Fisier("d/Ax")));
    EXPECT_FALSE(lot.Contine(dosar.Fisier("d/\xc4\x81x")));     // ā is another letter
}


}  // namespace
}  // namespace lansator
