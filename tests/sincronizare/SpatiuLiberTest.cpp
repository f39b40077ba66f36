#include "sincronizare/SpatiuLiber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/HttpScriptat.h"
#include "descarcare/Descarcare.h"
#include "disc/CaiLocale.h"
#include "sha256/Sha256.h"
#include "sincronizare/Sincronizare.h"

namespace lansator {
namespace {

constexpr long long kMiB = 1LL << 20;
constexpr long long kGiB = 1LL << 30;
constexpr long long kFara = -1;

struct FisierPlan {
    long long octeti;
    long long lateral = kFara;  // bytes already in the side file
    long long vechi = kFara;    // size of the file it replaces
    bool harta = false;         // names a block map
};

// Files of a size, sparse where the system allows it: only their sizes matter here.
void FisierDeMarime(const std::string& cale, long long marime) {
    teste::ScrieFisier(cale, "");
    std::filesystem::resize_file(CaleDinUtf8(cale), static_cast<std::uintmax_t>(marime));
}

TEST(OctetiNecesari, NumaraOSinguraDataCeScrieRulareaLaVarf) {
    struct Caz {
        const char* nume;
        unsigned transferuri;
        std::vector<FisierPlan> fisiere;
        long long necesari;
    };
    const FisierPlan pachet40{40 * kMiB, kFara, 40 * kMiB};
    const std::vector<Caz> cazuri = {
        // Before: every size, then the largest entries in flight once more (20 GiB, 40 GiB, 306 MiB).
        {"one 10 GiB entry, 4 transfers", 4, {{10 * kGiB}}, 10 * kGiB + 64 * kMiB},
        {"fresh install of 4 x 5 GiB", 4, {{5 * kGiB}, {5 * kGiB}, {5 * kGiB}, {5 * kGiB}}, 20 * kGiB + 64 * kMiB},
        {"a 150 MiB pack and three small files", 4, {{150 * kMiB}, {4000}, {6000}, {8000}},
         150 * kMiB + 18000 + (150 * kMiB + 18000) / 100},
        {"one 10 GiB entry replacing its 10 GiB old version", 4, {{10 * kGiB, kFara, 10 * kGiB}},
         10 * kGiB + 64 * kMiB},
        // 6000 + 20000 to write; the 9000 and 5000 old bytes are freed, but only at the renames.
        {"update with side files present", 4, {{10000, 4000, 9000}, {20000, kFara, 5000}, {3000, 3000}},
         26000 + 260},
        {"side file longer than its entry: deleted before the entry is written", 4, {{3000, 3500}}, 0},
        {"block update: bytes copied from the old copy are written too", 4, {{300000, kFara, 290000, true}},
         300000 + 3000},
        // The old bytes stay taken for the transfers in flight and for the finished entries
        // waiting in a placement batch, which is placed once it holds 64 MiB.
        {"4 x 40 MiB replaced, 1 transfer", 1, {pachet40, pachet40, pachet40, pachet40},
         104 * kMiB + 104 * kMiB / 100},
        {"4 x 40 MiB replaced, 2 transfers", 2, {pachet40, pachet40, pachet40, pachet40},
         144 * kMiB + 144 * kMiB / 100},
        {"4 x 40 MiB replaced, 4 transfers", 4, {pachet40, pachet40, pachet40, pachet40},
         160 * kMiB + 160 * kMiB / 100},
        {"an old file larger than its new version holds only what the entry writes", 1,
         {{1000, kFara, 5000}, {7000}}, 8000 + 80},
    };
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        teste::DosarTemporar dosar;
        Plan plan;
        for (const FisierPlan& fisier : caz.fisiere) {
            IntrareManifest intrare;
            intrare.cale = "date/f" + std::to_string(plan.fisiere.size()) + ".bin";
            intrare.octeti = fisier.octeti;
            if (fisier.harta) intrare.urlHarta = "blocuri/harta.map";
            const std::string tinta = CaleLocala(dosar.Cale(), intrare);
            if (fisier.lateral != kFara) FisierDeMarime(tinta + ".tmp", fisier.lateral);
            if (fisier.vechi != kFara) FisierDeMarime(tinta, fisier.vechi);
            plan.fisiere.push_back(intrare);
            plan.octetiTotal += intrare.octeti;
        }
        EXPECT_EQ(OctetiNecesari(teste::DiscSimplu(), plan, dosar.Cale(), caz.transferuri), caz.necesari);
    }
}

std::string Corp(long long marime, int samanta) {
    std::string corp(static_cast<std::size_t>(marime), '\0');
    for (std::size_t i = 0; i < corp.size(); ++i) corp[i] = static_cast<char>((i * 131 + samanta * 17 + i / 997) & 0xff);
    return corp;
}

// The ctest fixture mounts a small tmpfs of its own at LANSATOR_DISC_MIC/spatiu and marks it.
// A release of 4 files is installed there with 4 transfers where the disk holds 1.2 times the
// release (the rule that added the largest entries once more asked for twice the release), and
// refused, naming the numbers, where it holds 0.8 times the release.
TEST(SpatiuPeDiscMic, InstaleazaCeIncapeSiRefuzaRestulCuCifrele) {
    const char* dosarMic = std::getenv("LANSATOR_DISC_MIC");
    if (dosarMic == nullptr)
        GTEST_SKIP() << "small-disk test skipped: LANSATOR_DISC_MIC is not set (ctest mounts the small filesystem)";
    const std::string volum = CaleLocala(dosarMic, "spatiu");
    if (!teste::ExistaFisier(CaleLocala(volum, "montat")))
        GTEST_SKIP() << "small-disk test skipped: no small filesystem is mounted at " << volum
                     << " (mounting a tmpfs needs root)";

    for (const double raport : {1.2, 0.8}) {
        SCOPED_TRACE(raport);
        const std::string radacina = CaleLocala(volum, "joc");
        long long liberi = 0;
        std::string numeVolum;
        ASSERT_TRUE(SpatiuLiberDisc(radacina, liberi, numeVolum));
        const long long bucata = static_cast<long long>(static_cast<double>(liberi) / raport) / 4;
        Plan plan;
        std::vector<std::string> corpuri;
        for (int i = 0; i < 4; ++i) {
            corpuri.push_back(Corp(bucata, i));
            Sha256 hash;
            hash.Actualizeaza(corpuri.back().data(), corpuri.back().size());
            IntrareManifest intrare;
            intrare.cale = "pack/" + std::to_string(i) + ".bin";
            intrare.url = "http://127.0.0.1/date/" + intrare.cale;
            intrare.octeti = bucata;
            intrare.sha256 = hash.HexFinal();
            plan.fisiere.push_back(intrare);
            plan.octetiTotal += bucata;
        }
        OptiuniTransfer optiuni;
        optiuni.transferuri = 4;
        optiuni.client = [&] {
            auto http = std::make_unique<teste::HttpScriptat>();
            for (std::size_t i = 0; i < plan.fisiere.size(); ++i) http->Serveste(plan.fisiere[i].url, corpuri[i]);
            return http;
        };
        StareLocala stare;
        const RezultatSincronizare rezultat =
            Sincronizeaza(teste::DiscSimplu(), optiuni, radacina, "2.0", plan, stare, true, nullptr);

        std::vector<std::string> puse;
        for (const IntrareManifest& intrare : plan.fisiere)
            puse.push_back(teste::CitesteFisier(CaleLocala(radacina, intrare)));
        const bool lateralRamas = teste::ExistaFisier(CaleLocala(radacina, plan.fisiere[0]) + ".tmp");
        std::error_code ignorat;
        std::filesystem::remove_all(CaleDinUtf8(radacina), ignorat);

        if (raport > 1) {
            ASSERT_GT(2 * plan.octetiTotal, liberi) << "the release would have fitted under the old rule";
            EXPECT_TRUE(rezultat.reusit) << rezultat.Mesaj();
            EXPECT_TRUE(puse == corpuri);
        } else {
            const long long necesari = plan.octetiTotal + plan.octetiTotal / 100;
            EXPECT_FALSE(rezultat.reusit);
            EXPECT_EQ(rezultat.cod, EroareDisc);
            EXPECT_EQ(rezultat.Mesaj(), "spatiu insuficient pe discul " + numeVolum + ", lipsesc " +
                                          std::to_string(necesari - liberi) + " octeti (necesari " +
                                          std::to_string(necesari) + ", liberi " + std::to_string(liberi) + ")");
            EXPECT_FALSE(lateralRamas);
        }
    }
}

}  // namespace
}  // namespace lansator
