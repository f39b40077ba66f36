#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "ajutor/DosarTemporar.h"
#include "descarcare/LotPunere.h"
#include "sha256/Sha256.h"

#ifdef _WIN32
#include <windows.h>

#include "disc/CaiLocale.h"
#include "platforma/ManerWindows.h"
#endif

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

#ifdef _WIN32
// Another program holds the finished side file open without write sharing: its flush meets a
// sharing violation. The batch fails for that file as "in use", never as a refused permission,
// which would restart the launcher elevated for nothing.
TEST(LotPunere, GolireaUnuiFisierTinutDeschisEsteOcupatNuPermisiuneRefuzata) {
    teste::DosarTemporar dosar;
    const std::string continut = "continutul fisierului";
    const std::string tinta = dosar.Fisier("pack/a.bin");
    const std::string lateral = tinta + ".tmp";
    teste::ScrieFisier(lateral, continut);
    const ManerWindows altProgram(CreateFileW(CaleDinUtf8(lateral).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(altProgram.Valid());

    StareLocala stare;
    LotPunere lot(dosar.Cale(), stare, 2);
    lot.Adauga(IntrarePentru("pack/a.bin", continut), tinta, lateral);
    const RezultatLot rezultat = lot.Incheie();
    EXPECT_EQ(rezultat.fisierePuse, 0);
    EXPECT_EQ(rezultat.caleEsuata, "pack/a.bin");
    EXPECT_EQ(rezultat.esec.cod, EroareDisc);
    EXPECT_EQ(rezultat.esec.mesaj, "nu pot scrie in " + lateral);
    EXPECT_EQ(rezultat.esec.codSistem, EBUSY);
    EXPECT_NE(rezultat.esec.codSistem, EACCES);
    EXPECT_FALSE(teste::ExistaFisier(tinta));
    EXPECT_EQ(stare.fisiere.count("pack/a.bin"), 0u);
}
#endif

}  // namespace
}  // namespace lansator
