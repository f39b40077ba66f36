/*
 * Checks the block maps that the generator writes for large files, in a blocuri folder beside the
 * manifest. The tests publish a release from joc into date, then follow the manifest entry to the
 * map and compare it with the file's bytes, its time on disk or its digest. Repeated runs within a
 * test share the same output folder, and that is how a later run can find the maps of an earlier
 * one. The size threshold is passed per run, with the generator's default for the rest.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "Generare.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/OctetiAleatori.h"
#include "blocuri/HartaBlocuri.h"
#include "disc/CaiLocale.h"
#include "manifest/Manifest.h"
#include "sha256/Sha256.h"

namespace publicare {
namespace {

using lansator::teste::CitesteFisier;
using lansator::teste::DosarTemporar;
using lansator::teste::ScrieFisier;

// Keeps a release folder and an output folder side by side in one temporary directory, so maps and
// manifest stay out of the release.
class HartiPublicate : public ::testing::Test {
protected:
    RezultatGenerare Genereaza(std::int64_t prag = kPragHartiImplicit) const {
        OptiuniGenerare optiuni;
        optiuni.dosar = dosar.Fisier("joc");
        optiuni.versiune = "2";
        optiuni.iesire = dosar.Fisier("date/manifest.json");
        optiuni.pragHarti = prag;
        return publicare::Genereaza(optiuni);
    }

    lansator::Manifest Manifest() const {
        lansator::Manifest manifest;
        std::string eroare;
        EXPECT_TRUE(lansator::ParseazaManifest(CitesteFisier(dosar.Fisier("date/manifest.json")), "http://h/date",
                                               manifest, eroare))
            << eroare;
        return manifest;
    }

    // The pointer leads into the manifest passed in and is valid only as long as that lives.
    // Called on a temporary, the result must be used or copied within the same statement, as the
    // tests below do. A path that is not listed gives nullptr, so dereferencing at once requires
    // that the path was published.
    const lansator::IntrareManifest* Intrare(const lansator::Manifest& manifest, const std::string& cale) const {
        for (const auto& intrare : manifest.fisiere)
            if (intrare.cale == cale) return &intrare;
        return nullptr;
    }

    DosarTemporar dosar;
    // 3145827 bytes: the extra 99 keep the size from being a whole number of MiB.
    const std::string mare = lansator::teste::OctetiAleatori(3 * 1048576 + 99, 1);
};

// The map is written beside the manifest under the file's digest, named by the entry with its
// own digest, and read back it describes the file chunk by chunk.
TEST_F(HartiPublicate, HartaDusIntorsPentruFisiereleMari) {
    ScrieFisier(dosar.Fisier("joc/pack/mare.bin"), mare);
    ScrieFisier(dosar.Fisier("joc/pack/copie.bin"), mare);
    // One byte under 1 MiB and therefore without a map at the default threshold, while the file of
    // exactly 1048576 bytes in the next test gets one.
    ScrieFisier(dosar.Fisier("joc/mic.txt"), std::string(1048575, 'm'));
    const RezultatGenerare rezultat = Genereaza();
    ASSERT_EQ(rezultat.cod, Succes);
    EXPECT_EQ(rezultat.harti, 1u);  // two identical files, one map

    const lansator::Manifest manifest = Manifest();
    const auto* intrare = Intrare(manifest, "pack/mare.bin");
    ASSERT_NE(intrare, nullptr);
    EXPECT_EQ(intrare->urlHarta, "http://h/date/blocuri/" + lansator::Sha256Text(mare) + ".map");
    EXPECT_EQ(Intrare(manifest, "pack/copie.bin")->urlHarta, intrare->urlHarta);
    EXPECT_TRUE(Intrare(manifest, "mic.txt")->urlHarta.empty());

    const std::string text = CitesteFisier(dosar.Fisier("date/blocuri/" + lansator::Sha256Text(mare) + ".map"));
    // The entry's digest covers the map's own bytes; the map's name and its inner digest are those
    // of the file it describes.
    EXPECT_EQ(intrare->sha256Harta, lansator::Sha256Text(text));
    lansator::HartaBlocuri harta;
    std::string eroare;
    ASSERT_TRUE(lansator::ParseazaHarta(text, harta, eroare)) << eroare;
    EXPECT_EQ(harta.sha256, lansator::Sha256Text(mare));
    // A block gives its length but is not asked for a position, so the offset is the sum of the
    // lengths before it. Ending exactly at the file's size shows that the blocks cover it without
    // a remainder.
    std::size_t pozitie = 0;
    for (const lansator::BlocHarta& bloc : harta.blocuri) {
        EXPECT_EQ(bloc.digest, lansator::CalculeazaDigestBloc(
                                   reinterpret_cast<const unsigned char*>(mare.data()) + pozitie, bloc.lungime));
        pozitie += bloc.lungime;
    }
    EXPECT_EQ(pozitie, mare.size());
}

// An unchanged file keeps its map: the next release finds it and does not write it again.
TEST_F(HartiPublicate, HartaUnuiFisierNeschimbatEsteRefolosita) {
    ScrieFisier(dosar.Fisier("joc/pack/mare.bin"), mare);
    ScrieFisier(dosar.Fisier("joc/pack/altul.bin"), lansator::teste::OctetiAleatori(1048576, 2));
    ASSERT_EQ(Genereaza().cod, Succes);
    const std::string cale = dosar.Fisier("date/blocuri/" + lansator::Sha256Text(mare) + ".map");
    // Moved back an hour so that a rewrite would show as a newer time, however quickly the second
    // run follows.
    const auto timp = std::filesystem::last_write_time(lansator::CaleDinUtf8(cale)) - std::chrono::hours(1);
    std::filesystem::last_write_time(lansator::CaleDinUtf8(cale), timp);
    const std::string digestHarta = Intrare(Manifest(), "pack/mare.bin")->sha256Harta;

    // Same size but other content, so this file gets a new digest and with it a map under a new
    // name. Of the two maps counted below, only the one for mare.bin is reused.
    ScrieFisier(dosar.Fisier("joc/pack/altul.bin"), lansator::teste::OctetiAleatori(1048576, 3));
    const RezultatGenerare rezultat = Genereaza();
    ASSERT_EQ(rezultat.cod, Succes);
    EXPECT_EQ(rezultat.harti, 2u);
    EXPECT_EQ(rezultat.hartiRefolosite, 1u);
    EXPECT_EQ(std::filesystem::last_write_time(lansator::CaleDinUtf8(cale)), timp);
    EXPECT_EQ(Intrare(Manifest(), "pack/mare.bin")->sha256Harta, digestHarta);

    // A damaged map under that name is written anew, not trusted.
    ScrieFisier(cale, "LHB1 stricata");
    ASSERT_EQ(Genereaza().cod, Succes);
    // The file did not change, so the map built again must have the same bytes as the first one.
    EXPECT_EQ(lansator::Sha256Text(CitesteFisier(cale)), digestHarta);
}

// A file of 5000 bytes gets a map at a threshold of 4999 and none at 5001. A negative threshold
// turns maps off, although a plain size comparison with -1 would select every file. The map from
// the first run still lies on disk, so it is the entry that must stay without an address.
TEST_F(HartiPublicate, PragulAlegeFisierele) {
    ScrieFisier(dosar.Fisier("joc/a.bin"), std::string(5000, 'a'));
    ASSERT_EQ(Genereaza(4999).cod, Succes);
    EXPECT_FALSE(Intrare(Manifest(), "a.bin")->urlHarta.empty());
    ASSERT_EQ(Genereaza(5001).cod, Succes);
    EXPECT_TRUE(Intrare(Manifest(), "a.bin")->urlHarta.empty());
    ASSERT_EQ(Genereaza(-1).cod, Succes);
    EXPECT_TRUE(Intrare(Manifest(), "a.bin")->urlHarta.empty());
}

}  // namespace
}  // namespace publicare
