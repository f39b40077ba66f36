#include "ReferinteBucati.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ajutor/OctetiAleatori.h"
#include "depozit/IndexDepozit.h"

namespace publicare {
namespace {

using lansator::teste::OctetiAleatori;

TEST(ReferinteBucati, TrasaturileUrmeazaContinutulNuPozitia) {
    const std::string text = OctetiAleatori(65536, 1);
    const std::vector<std::uint64_t> toate = Trasaturi(text.data(), text.size());
    // About one window in 64, sorted, without repeats.
    EXPECT_GT(toate.size(), 65536u / 64 / 2);
    EXPECT_LT(toate.size(), 65536u / 64 * 2);
    EXPECT_TRUE(std::is_sorted(toate.begin(), toate.end()));
    EXPECT_EQ(std::adjacent_find(toate.begin(), toate.end()), toate.end());
    // The same bytes behind other bytes keep their sample.
    const std::string mutat = OctetiAleatori(1000, 2) + text;
    const std::vector<std::uint64_t> dupa = Trasaturi(mutat.data(), mutat.size());
    EXPECT_TRUE(std::includes(dupa.begin(), dupa.end(), toate.begin(), toate.end()));
    EXPECT_TRUE(Trasaturi(text.data(), 31).empty());
}

// Chunks 0 and 1 are unrelated; 2 repeats 0 with an edit; 3 repeats 2 (and so 0); 4 holds half of
// 1 and half of 0; 5 is unrelated to all.
TEST(ReferinteBucati, AlegeBucatiAsemanatoareFaraLanturi) {
    const std::string a = OctetiAleatori(65536, 10), b = OctetiAleatori(65536, 11);
    std::string editat = a;
    editat[30000] = static_cast<char>(editat[30000] ^ 1);
    const std::vector<std::string> bucati{a, b, editat, editat, b.substr(0, 32768) + a.substr(32768),
                                          OctetiAleatori(65536, 12)};
    std::vector<std::vector<std::uint64_t>> trasaturi;
    std::vector<std::uint32_t> octeti;
    for (const std::string& bucata : bucati) {
        trasaturi.push_back(Trasaturi(bucata.data(), bucata.size()));
        octeti.push_back(static_cast<std::uint32_t>(bucata.size()));
    }
    const std::vector<std::vector<std::size_t>> referinte = AlegeReferinte(trasaturi, octeti);
    ASSERT_EQ(referinte.size(), bucati.size());
    EXPECT_TRUE(referinte[0].empty());
    EXPECT_TRUE(referinte[1].empty());
    EXPECT_EQ(referinte[2], std::vector<std::size_t>{0});
    EXPECT_EQ(referinte[3], std::vector<std::size_t>{0});  // not 2, which has a reference itself
    EXPECT_EQ(referinte[4], (std::vector<std::size_t>{0, 1}));
    EXPECT_TRUE(referinte[5].empty());
}

TEST(ReferinteBucati, LimiteleReferintelor) {
    // Six earlier chunks each hold an eighth of the new one: at most kReferinteMaxime, of at most
    // kOctetiMaximiReferinte bytes (their recorded sizes stand for large chunks).
    const std::string comun = OctetiAleatori(65536, 20);
    std::vector<std::vector<std::uint64_t>> trasaturi;
    for (unsigned i = 0; i < 6; ++i) {
        const std::string bucata = comun.substr(i * 8192, 8192) + OctetiAleatori(4096, 30 + i);
        trasaturi.push_back(Trasaturi(bucata.data(), bucata.size()));
    }
    trasaturi.push_back(Trasaturi(comun.data(), comun.size()));
    std::vector<std::uint32_t> octeti(trasaturi.size(), 20480);
    EXPECT_EQ(AlegeReferinte(trasaturi, octeti).back().size(), lansator::kReferinteMaxime);
    for (std::size_t i = 0; i < 6; ++i) octeti[i] = 1536u * 1024u;
    const std::vector<std::size_t> mari = AlegeReferinte(trasaturi, octeti).back();
    EXPECT_EQ(mari.size(), 2u);  // a third would pass 4 MiB
}

}  // namespace
}  // namespace publicare
