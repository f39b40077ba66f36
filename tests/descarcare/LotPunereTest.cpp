#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/JurnalInregistrat.h"
#include "disc/Disc.h"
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
    LotPunere lot(teste::DiscSimplu(), dosar.Cale(), stare, 1);
    lot.Adauga(IntrarePentru("d/\xc4\x82x", "x"), dosar.Fisier("d/\xc4\x82x"), dosar.Fisier("d/\xc4\x82x.tmp"));
    EXPECT_TRUE(lot.Contine(dosar.Fisier("D/\xc4\x83X")));      // d/ăx
    EXPECT_FALSE(lot.Contine(dosar.Fisier("d/Ax")));
    EXPECT_FALSE(lot.Contine(dosar.Fisier("d/\xc4\x81x")));     // ā is another letter
}

// A target another program holds for its first `tinuteRamase` probes: renamed over only after.
class DiscCuTintaTinuta : public Disc {
public:
    DiscCuTintaTinuta(std::string tinta, int tinuteRamase) : tinta_(std::move(tinta)), tinuteRamase_(tinuteRamase) {}

    bool TinutaDeschisa(const std::string& cale) override {
        if (cale != tinta_) return false;
        ++probe_;
        if (tinuteRamase_ == 0) return false;
        --tinuteRamase_;
        return true;
    }
    ProbaInlocuire ProbeazaTinta(const std::string& cale) override {
        ProbaInlocuire proba;
        if (cale == tinta_ && tinuteRamase_ > 0) proba.cauzaDeschiderii = EBUSY;
        return proba;
    }
    bool Redenumeste(const std::string& din, const std::string& in, std::error_code& eroare) override {
        if (in == tinta_ && tinuteRamase_ > 0) {
            eroare = std::make_error_code(std::errc::permission_denied);  // as Windows says it
            return false;
        }
        return Disc::Redenumeste(din, in, eroare);
    }

    int probe_ = 0;

private:
    std::string tinta_;
    int tinuteRamase_;
};

// A target held by another program is probed every 250 ms and replaced once it is free; held
// past 15 s it fails as in use; a cancel during the wait stops it at that wait, side file kept.
TEST(LotPunere, OTintaFolositaEsteAsteptataApoiInlocuita) {
    struct Caz {
        const char* nume;
        int tinuteRamase;
        int anulareLaAsteptarea;  // 0: never
        int cod;
        std::string mesaj;
        int asteptari;
        int probe;
    };
    const std::vector<Caz> cazuri = {
        {"eliberat dupa trei probe", 3, 0, Reusit, "", 4, 4},
        {"tinut peste limita", 1000, 0, EroareDisc, "folosit de alt program", 60, 60},
        {"anulat in asteptare", 1000, 5, EroareTransfer, kTextAnulat, 5, 4},
    };
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        teste::DosarTemporar dosar;
        const std::string continut = "noul config.exe";
        const std::string tinta = dosar.Fisier("config.exe");
        const std::string lateral = tinta + ".tmp";
        teste::ScrieFisier(tinta, "vechiul config.exe");
        teste::ScrieFisier(lateral, continut);
        DiscCuTintaTinuta disc(tinta, caz.tinuteRamase);
        const teste::JurnalDiscInregistrat jurnal(disc);
        std::vector<int> asteptari;
        StareLocala stare;
        LotPunere lot(disc, dosar.Cale(), stare, 1, [&](int milisecunde) {
            asteptari.push_back(milisecunde);
            return static_cast<int>(asteptari.size()) != caz.anulareLaAsteptarea;
        });
        lot.Adauga(IntrarePentru("config.exe", continut), tinta, lateral);
        const RezultatLot rezultat = lot.Incheie();
        EXPECT_EQ(rezultat.esec.cod, caz.cod) << rezultat.esec.Mesaj();
        EXPECT_EQ(rezultat.esec.Mesaj(), caz.mesaj);
        EXPECT_EQ(asteptari, std::vector<int>(static_cast<std::size_t>(caz.asteptari), 250));
        EXPECT_EQ(disc.probe_, caz.probe);
        const bool pus = caz.cod == Reusit;
        EXPECT_EQ(rezultat.fisierePuse, pus ? 1 : 0);
        EXPECT_EQ(stare.fisiere.count("config.exe"), pus ? 1u : 0u);
        EXPECT_EQ(teste::CitesteFisier(tinta), pus ? continut : "vechiul config.exe");
        // The complete side file stays for the next run to place.
        if (!pus) {
            EXPECT_EQ(teste::CitesteFisier(lateral), continut);
        }
        const std::vector<std::string> linii = jurnal.Evenimente();
        EXPECT_NE(std::find(linii.begin(), linii.end(), "config.exe: astept sa fie eliberat (folosit de alt program)"),
                  linii.end());
    }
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
    LotPunere lot(teste::DiscSimplu(), dosar.Cale(), stare, 2);
    lot.Adauga(IntrarePentru("pack/a.bin", continut), tinta, lateral);
    const RezultatLot rezultat = lot.Incheie();
    EXPECT_EQ(rezultat.fisierePuse, 0);
    EXPECT_EQ(rezultat.caleEsuata, "pack/a.bin");
    EXPECT_EQ(rezultat.esec.cod, EroareDisc);
    EXPECT_EQ(rezultat.esec.Mesaj(), "nu pot scrie in " + lateral);
    EXPECT_EQ(rezultat.esec.codSistem, EBUSY);
    EXPECT_NE(rezultat.esec.codSistem, EACCES);
    EXPECT_FALSE(teste::ExistaFisier(tinta));
    EXPECT_EQ(stare.fisiere.count("pack/a.bin"), 0u);
}
#endif

}  // namespace
}  // namespace lansator
