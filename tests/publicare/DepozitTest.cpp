#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>

#include "Compactare.h"
#include "DepozitAnterior.h"
#include "Generare.h"
#include "ajutor/DosarTemporar.h"
#include "depozit/CaiDepozit.h"
#include "depozit/Petic.h"
#include "disc/CaiLocale.h"

namespace publicare {
namespace {

using lansator::teste::CitesteFisier;
using lansator::teste::DosarTemporar;
using lansator::teste::ScrieFisier;

std::string Aleator(std::size_t octeti, unsigned samanta) {
    std::mt19937 generator(samanta);
    std::string text(octeti, '\0');
    for (char& c : text) c = static_cast<char>(generator() % 64 + 32);  // compressible, not trivially
    return text;
}

class Depozit : public ::testing::Test {
protected:
    RezultatGenerare Publica(const std::string& lansare, const std::string& anterior) const {
        OptiuniGenerare optiuni;
        optiuni.dosar = dosar.Fisier(lansare);
        optiuni.versiune = lansare;
        optiuni.anterior = anterior;
        optiuni.iesire = dosar.Fisier("date/" + lansare + ".json");
        optiuni.dosarDepozit = Depozitul();
        optiuni.fire = 2;
        optiuni.nivelDepozit = 3;
        std::filesystem::create_directories(lansator::CaleDinUtf8(dosar.Fisier("date")));
        return Genereaza(optiuni);
    }
    std::string Depozitul() const { return dosar.Fisier("date/depozit"); }

    lansator::IndexDepozit Index(const RezultatGenerare& rezultat) const {
        const lansator::ReferintaDepozit& referinta = rezultat.depozit.referinta;
        lansator::IndexDepozit index;
        std::string eroare;
        EXPECT_TRUE(lansator::CitesteIndex(CitesteFisier(CaleInDepozit(Depozitul(), referinta.index)), referinta.octeti,
                                           referinta.sha256, index, eroare))
            << eroare;
        return index;
    }

    std::set<std::string> Pachete() const {
        std::set<std::string> pachete;
        for (const auto& intrare : std::filesystem::directory_iterator(lansator::CaleDinUtf8(Depozitul() + "/pachete")))
            pachete.insert(intrare.path().filename().string());
        return pachete;
    }

    // Every file of the release rebuilt from the packs alone.
    void ExpectReconstruite(const lansator::IndexDepozit& index, const std::string& lansare) const {
        const lansator::ContextDecomprimare context = lansator::ContextNouDecomprimare();
        for (const lansator::FisierIndex& fisier : index.fisiere) {
            std::string continut, eroare;
            for (const std::uint32_t numar : fisier.bucati) {
                std::string octeti;
                ASSERT_TRUE(CitesteBucata(Depozitul(), StocataDin(index, numar), index.bucati[numar].sha256, *context,
                                          octeti, eroare))
                    << eroare;
                continut += octeti;
            }
            EXPECT_TRUE(continut == CitesteFisier(dosar.Fisier(lansare + "/" + fisier.cale))) << fisier.cale;
        }
    }

    // v2 changes 7 bytes inside a 3 MiB file and adds a file; the rest is the same.
    void ScrieDouaLansari() {
        mare = Aleator(3 * 1048576, 1);
        const std::string mic = Aleator(5000, 2);
        for (const std::string lansare : {"v1", "v2"}) {
            ScrieFisier(dosar.Fisier(lansare + "/lib/mare.bin"), mare);
            ScrieFisier(dosar.Fisier(lansare + "/locale/mic.txt"), mic);
            ScrieFisier(dosar.Fisier(lansare + "/pack/copie.txt"), mic);  // the same chunk under two paths
            ScrieFisier(dosar.Fisier(lansare + "/gol.txt"), "");
        }
        schimbat = mare;
        schimbat.replace(1500000, 7, "schimb!");
        ScrieFisier(dosar.Fisier("v2/lib/mare.bin"), schimbat);
        ScrieFisier(dosar.Fisier("v2/pack/nou.txt"), Aleator(20000, 3));
    }

    DosarTemporar dosar;
    std::string mare, schimbat;
};

TEST_F(Depozit, OLansareNouaScrieInPacheteNoiDoarBucatileNoi) {
    ScrieDouaLansari();
    const RezultatGenerare intai = Publica("v1", "");
    ASSERT_EQ(intai.cod, Succes) << (intai.erori.empty() ? "" : intai.erori[0]);
    const lansator::IndexDepozit index1 = Index(intai);
    EXPECT_EQ(index1.fisiere.size(), 4u);
    EXPECT_FALSE(index1.areAnterior);
    ExpectReconstruite(index1, "v1");
    // The per-file entries are the same as without the store; only the key "depozit" is added.
    OptiuniGenerare fara;
    fara.dosar = dosar.Fisier("v1");
    fara.versiune = "v1";
    fara.iesire = dosar.Fisier("fara/v1.json");
    fara.depozit = false;
    std::filesystem::create_directories(lansator::CaleDinUtf8(dosar.Fisier("fara")));
    ASSERT_EQ(Genereaza(fara).cod, Succes);
    const std::string cuDepozit = CitesteFisier(dosar.Fisier("date/v1.json"));
    const std::string faraDepozit = CitesteFisier(dosar.Fisier("fara/v1.json"));
    ASSERT_EQ(faraDepozit.back(), '\n');
    EXPECT_EQ(cuDepozit.substr(0, cuDepozit.find(",\n \"depozit\"")), faraDepozit.substr(0, faraDepozit.size() - 3));
    EXPECT_FALSE(lansator::teste::ExistaFisier(dosar.Fisier("fara/depozit/index")));
    const std::set<std::string> pacheteIntai = Pachete();
    ASSERT_EQ(pacheteIntai.size(), intai.depozit.pacheteNoi);

    const RezultatGenerare doi = Publica("v2", dosar.Fisier("date/v1.json"));
    ASSERT_EQ(doi.cod, Succes) << (doi.erori.empty() ? "" : doi.erori[0]);
    const lansator::IndexDepozit index2 = Index(doi);
    ExpectReconstruite(index2, "v2");
    EXPECT_TRUE(index2.areAnterior);
    EXPECT_EQ(index2.anterior, intai.depozit.referinta.sha256);

    // The new packs hold exactly the chunks the first release did not have.
    std::set<lansator::DigestSha256> vechi;
    for (const lansator::BucataIndex& bucata : index1.bucati) vechi.insert(bucata.sha256);
    std::set<lansator::DigestSha256> inPacheteNoi, noi;
    for (const lansator::BucataIndex& bucata : index2.bucati) {
        const std::string pachet = lansator::HexDigest(index2.pachete[bucata.pachet].sha256) + ".pak";
        if (pacheteIntai.count(pachet) == 0) inPacheteNoi.insert(bucata.sha256);
        if (vechi.count(bucata.sha256) == 0) noi.insert(bucata.sha256);
    }
    EXPECT_EQ(inPacheteNoi, noi);
    EXPECT_EQ(doi.depozit.bucatiNoi, noi.size());
    EXPECT_EQ(doi.depozit.necitite, 3u);  // mic.txt, its copy and gol.txt: as the first index cut them
    // One edit in a 3 MiB file and one new file: a few chunks, not the file again.
    EXPECT_GE(noi.size(), 2u);
    EXPECT_LE(noi.size(), 4u);
    EXPECT_EQ(Pachete().size(), pacheteIntai.size() + doi.depozit.pacheteNoi);
    EXPECT_EQ(index2.bucati.size(), doi.depozit.bucati);

    // The changed file has a patch from its first version that rebuilds it.
    ASSERT_EQ(index2.petice.size(), 1u);
    const lansator::PeticIndex& petic = index2.petice[0];
    EXPECT_EQ(index2.fisiere[petic.fisier].cale, "lib/mare.bin");
    const std::string octetiPetic = CitesteFisier(
        CaleInDepozit(Depozitul(), lansator::CalePetic(petic.baza, index2.fisiere[petic.fisier].sha256)));
    ASSERT_EQ(octetiPetic.size(), petic.octeti);
    EXPECT_EQ(lansator::DigestOcteti(octetiPetic.data(), octetiPetic.size()), petic.sha256);
    const lansator::ContextDecomprimare context = lansator::ContextNouDecomprimare();
    std::string rezultat, eroare;
    ASSERT_TRUE(lansator::AplicaPetic(*context, mare, octetiPetic, schimbat.size(), rezultat, eroare)) << eroare;
    EXPECT_TRUE(rezultat == schimbat);
    EXPECT_LT(petic.octeti, 1000u);
}

TEST_F(Depozit, CompactareaStergeDoarCeNuMaiFolosesteNiciOLansareServita) {
    ScrieDouaLansari();
    const RezultatGenerare intai = Publica("v1", "");
    ASSERT_EQ(intai.cod, Succes);
    const RezultatGenerare doi = Publica("v2", dosar.Fisier("date/v1.json"));
    ASSERT_EQ(doi.cod, Succes);
    const std::string v1 = dosar.Fisier("date/v1.json"), v2 = dosar.Fisier("date/v2.json");
    ScrieFisier(Depozitul() + "/pachete/nou.pak.tmp", "a publish in progress");

    EXPECT_TRUE(Compacteaza({v1, v2}, Depozitul(), false).nefolosite.empty());
    // v2 reuses v1's pack: once v1 is no longer served, only its index can go.
    const RezultatCompactare lista = Compacteaza({v2}, Depozitul(), false);
    ASSERT_EQ(lista.cod, Succes) << lista.eroare;
    EXPECT_EQ(lista.nefolosite, std::vector<std::string>{intai.depozit.referinta.index});
    EXPECT_TRUE(lansator::teste::ExistaFisier(CaleInDepozit(Depozitul(), intai.depozit.referinta.index)));

    // A manifest whose index is gone stops it before anything is removed.
    std::filesystem::rename(lansator::CaleDinUtf8(CaleInDepozit(Depozitul(), doi.depozit.referinta.index)),
                            lansator::CaleDinUtf8(dosar.Fisier("ascuns")));
    const RezultatCompactare esec = Compacteaza({v2}, Depozitul(), true);
    EXPECT_EQ(esec.cod, ManifestInvalid);
    EXPECT_NE(esec.eroare.find("indexul anterior"), std::string::npos) << esec.eroare;
    EXPECT_TRUE(lansator::teste::ExistaFisier(CaleInDepozit(Depozitul(), intai.depozit.referinta.index)));
    std::filesystem::rename(lansator::CaleDinUtf8(dosar.Fisier("ascuns")),
                            lansator::CaleDinUtf8(CaleInDepozit(Depozitul(), doi.depozit.referinta.index)));

    const RezultatCompactare sters = Compacteaza({v2}, Depozitul(), true);
    ASSERT_EQ(sters.cod, Succes) << sters.eroare;
    EXPECT_FALSE(lansator::teste::ExistaFisier(CaleInDepozit(Depozitul(), intai.depozit.referinta.index)));
    EXPECT_TRUE(lansator::teste::ExistaFisier(Depozitul() + "/pachete/nou.pak.tmp"));
    ExpectReconstruite(Index(doi), "v2");
}

// Packs deleted from the store only mean more to write: the release is still whole.
TEST_F(Depozit, FaraPacheteleVechiLansareaSeScrieIntreaga) {
    ScrieDouaLansari();
    ASSERT_EQ(Publica("v1", "").cod, Succes);
    for (const std::string& pachet : Pachete())
        std::filesystem::remove(lansator::CaleDinUtf8(Depozitul() + "/pachete/" + pachet));
    const RezultatGenerare doi = Publica("v2", dosar.Fisier("date/v1.json"));
    ASSERT_EQ(doi.cod, Succes) << (doi.erori.empty() ? "" : doi.erori[0]);
    EXPECT_EQ(doi.depozit.necitite, 1u);  // gol.txt alone: it has no chunk to miss
    EXPECT_EQ(doi.depozit.bucatiNoi, doi.depozit.bucati);
    EXPECT_EQ(doi.depozit.peticeFaraBaza, 1u);
    const lansator::IndexDepozit index = Index(doi);
    EXPECT_TRUE(index.petice.empty());
    ExpectReconstruite(index, "v2");
}

// A fresh install reads the pack front to back in the launcher's download order.
TEST_F(Depozit, BucatileStauInOrdineaDescarcarii) {
    const struct {
        const char* cale;
        std::size_t octeti;
    } fisiere[] = {{"pack/a.bin", 900}, {"lib/mare.dll", 3000}, {"Tavorin2.exe", 2000}, {"override/index.txt", 5000},
                   {"lib/mic.dll", 1000}, {"aaa/x.bin", 800}};
    unsigned samanta = 10;
    for (const auto& fisier : fisiere)
        ScrieFisier(dosar.Fisier(std::string("v1/") + fisier.cale), Aleator(fisier.octeti, ++samanta));
    const RezultatGenerare rezultat = Publica("v1", "");
    ASSERT_EQ(rezultat.cod, Succes) << (rezultat.erori.empty() ? "" : rezultat.erori[0]);
    const lansator::IndexDepozit index = Index(rezultat);
    ASSERT_EQ(index.pachete.size(), 1u);
    std::vector<std::pair<std::uint64_t, std::string>> dupaPozitie;
    for (const lansator::FisierIndex& fisier : index.fisiere)
        dupaPozitie.push_back({index.bucati[fisier.bucati.at(0)].pozitie, fisier.cale});
    std::sort(dupaPozitie.begin(), dupaPozitie.end());
    std::vector<std::string> ordine;
    for (const auto& pereche : dupaPozitie) ordine.push_back(pereche.second);
    // Class 0, then class 1 (lib/, top-level files) by size, then the rest by size.
    EXPECT_EQ(ordine, (std::vector<std::string>{"override/index.txt", "lib/mic.dll", "Tavorin2.exe", "lib/mare.dll",
                                                 "aaa/x.bin", "pack/a.bin"}));
}

// The same tree gives the same store whatever the number of threads.
// A file that repeats another with a few edits is stored as a frame against it. In the next
// release the original changes: the copy's earlier frame would need a chunk the release no longer
// has, so it is written again, and every reference names a chunk of the release.
TEST_F(Depozit, OBucataAsemanatoareSeComprimaFataDeCealalta) {
    const std::string original = Aleator(200000, 1);
    std::string copie = original;
    for (std::size_t i = 1; i < 8; ++i) copie[i * 25000] = '!';
    ScrieFisier(dosar.Fisier("v1/a.txt"), original);
    ScrieFisier(dosar.Fisier("v1/b.txt"), copie);
    ScrieFisier(dosar.Fisier("v1/c.txt"), Aleator(900000, 3));
    const RezultatGenerare primul = Publica("v1", "");
    ASSERT_EQ(primul.cod, Succes) << (primul.erori.empty() ? "" : primul.erori[0]);
    const lansator::IndexDepozit index = Index(primul);
    ASSERT_EQ(index.bucati.size(), 3u);  // a and b, then c (the download order: by size)
    const lansator::BucataIndex& baza = index.bucati[0];
    const lansator::BucataIndex& asemanatoare = index.bucati[1];
    EXPECT_TRUE(index.bucati[2].referinte.empty());
    EXPECT_TRUE(baza.referinte.empty());
    EXPECT_EQ(asemanatoare.referinte, std::vector<std::uint32_t>{0});
    EXPECT_LT(asemanatoare.octetiStocati * 20, baza.octetiStocati);
    ExpectReconstruite(index, "v1");

    ScrieFisier(dosar.Fisier("v2/a.txt"), Aleator(200000, 2));
    ScrieFisier(dosar.Fisier("v2/b.txt"), copie);
    // Most of v1's pack stays in use, through a file of v1 that does not change.
    ScrieFisier(dosar.Fisier("v2/c.txt"), Aleator(900000, 3));
    const RezultatGenerare alDoilea = Publica("v2", dosar.Fisier("date/v1.json"));
    ASSERT_EQ(alDoilea.cod, Succes) << (alDoilea.erori.empty() ? "" : alDoilea.erori[0]);
    const lansator::IndexDepozit nou = Index(alDoilea);
    ASSERT_EQ(nou.pachete.size(), 2u);  // a and b in a new pack, then c from v1's
    ASSERT_EQ(nou.bucati.size(), 3u);   // no chunk that is only a reference
    for (const lansator::BucataIndex& bucata : nou.bucati) {
        EXPECT_TRUE(bucata.referinte.empty());
        EXPECT_EQ(bucata.pachet == 1, bucata.octeti == 900000u);
    }
    ExpectReconstruite(nou, "v2");
}

TEST_F(Depozit, IesireaNuDepindeDeFire) {
    for (int i = 0; i < 40; ++i) ScrieFisier(dosar.Fisier("v1/f" + std::to_string(i)), Aleator(40000 + i * 997, i));
    ScrieFisier(dosar.Fisier("v1/lib/mare.bin"), Aleator(2 * 1048576, 99));
    std::set<lansator::DigestSha256> indexuri;
    for (const unsigned fire : {1u, 2u, 5u}) {
        OptiuniGenerare optiuni;
        optiuni.dosar = dosar.Fisier("v1");
        optiuni.versiune = "1";
        optiuni.iesire = dosar.Fisier("date" + std::to_string(fire) + "/m.json");
        optiuni.fire = fire;
        optiuni.nivelDepozit = 3;
        std::filesystem::create_directories(lansator::CaleDinUtf8(dosar.Fisier("date" + std::to_string(fire))));
        const RezultatGenerare rezultat = Genereaza(optiuni);
        ASSERT_EQ(rezultat.cod, Succes);
        indexuri.insert(rezultat.depozit.referinta.sha256);
    }
    EXPECT_EQ(indexuri.size(), 1u);
}

}  // namespace
}  // namespace publicare
