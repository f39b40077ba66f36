/*
 * Checks patches made and applied in one call, where the old file serves as the reference for
 * zstd, and the reading of the manifest key that points to the repository index. AplicaPetic gets
 * the size of the new file from its caller and leaves its output alone when it refuses.
 */
#include "depozit/Petic.h"

#include <gtest/gtest.h>

#include <random>

#include "depozit/ReferintaDepozit.h"
#include "depozit/CaiDepozit.h"

namespace lansator {
namespace {

// The C++ standard fixes the sequence of mt19937, so a seed gives the same bytes everywhere; each
// char keeps the low eight bits of a draw.
std::string Aleator(std::size_t octeti, unsigned samanta) {
    std::mt19937 generator(samanta);
    std::string text(octeti, '\0');
    for (char& c : text) c = static_cast<char>(generator());
    return text;
}

// Scattered small edits in 3 MiB of incompressible bytes: only the patch's reference can make it small.
TEST(Petic, ReproduceFisierulNouDinCelVechi) {
    const std::string vechi = Aleator(3 * 1048576, 7);
    std::string nou = vechi;
    // Eleven replacements of eight bytes, at 1000, 301000 and so on to 3001000, keep the size; the
    // insert below adds 20, for 3145748 bytes in all.
    for (std::size_t pozitie = 1000; pozitie + 8 < nou.size(); pozitie += 300000) nou.replace(pozitie, 8, "schimbat");
    nou.insert(2000000, "o insertie la mijloc");
    const ContextComprimare comprimare = ContextNouComprimare();
    const ContextDecomprimare decomprimare = ContextNouDecomprimare();
    std::string petic, eroare;
    ASSERT_TRUE(ComprimaPetic(*comprimare, vechi, nou, 19, petic, eroare)) << eroare;
    EXPECT_LT(petic.size(), 2000u);
    std::string iesire;
    ASSERT_TRUE(AplicaPetic(*decomprimare, vechi, petic, nou.size(), iesire, eroare)) << eroare;
    EXPECT_TRUE(iesire == nou);

    // A wrong size, another base or a damaged frame: refused, the output untouched.
    iesire = "neatins";
    std::string stricat = petic;
    stricat[stricat.size() / 2] ^= 0x40;
    const std::string altaBaza = Aleator(vechi.size(), 8);
    EXPECT_FALSE(AplicaPetic(*decomprimare, vechi, petic, nou.size() - 1, iesire, eroare));
    EXPECT_FALSE(AplicaPetic(*decomprimare, vechi, petic, nou.size() + 1, iesire, eroare));
    EXPECT_FALSE(AplicaPetic(*decomprimare, vechi, stricat, nou.size(), iesire, eroare));
    EXPECT_FALSE(AplicaPetic(*decomprimare, vechi, petic.substr(0, petic.size() - 1), nou.size(), iesire, eroare));
    EXPECT_EQ(iesire, "neatins");
    std::string altul;
    // Another base decodes to other bytes (the file's digest check then refuses them).
    const bool aplicat = AplicaPetic(*decomprimare, altaBaza, petic, nou.size(), altul, eroare);
    // Nothing promises that a foreign base is noticed during decoding, so both outcomes pass,
    // except success with the right bytes.
    EXPECT_TRUE(!aplicat || altul != nou);
}

TEST(ReferintaDepozit, CitesteCheiaDinManifest) {
    const std::string hex(64, 'a');
    ReferintaDepozit referinta;
    std::string eroare;
    const std::string bun = "{\"fisiere\": [], \"depozit\": {\"index\": \"depozit/index/" + hex + "\", \"sha256\": \"" +
                            hex + "\", \"octeti\": 123}}";
    ASSERT_TRUE(CitesteReferintaDepozit(bun, referinta, eroare)) << eroare;
    EXPECT_EQ(referinta.index, "depozit/index/" + hex);
    EXPECT_EQ(HexDigest(referinta.sha256), hex);
    EXPECT_EQ(referinta.octeti, 123u);

    // A manifest without the key is no error: the result is false but eroare is empty, which sets
    // it apart from the broken keys below.
    EXPECT_FALSE(CitesteReferintaDepozit("{\"fisiere\": []}", referinta, eroare));
    EXPECT_EQ(eroare, "");
    const char* const gresite[] = {
        "{\"depozit\": {\"index\": \"depozit/index/x\", \"sha256\": \"HEX\", \"octeti\": 1}}",     // another path
        "{\"depozit\": {\"index\": \"depozit/index/HEX\", \"sha256\": \"HEX\", \"octeti\": 0}}",   // empty
        "{\"depozit\": {\"index\": \"depozit/index/HEX\", \"sha256\": \"HEX\", \"octeti\": true}}",
        "{\"depozit\": {\"index\": \"depozit/index/HEX\", \"sha256\": \"HEX\"}}",
        "{\"depozit\": {\"index\": \"depozit/index/HEX\", \"sha256\": \"HEX\", \"octeti\": 999999999999}}",
        "{\"depozit\": 5}",
    };
    for (std::string text : gresite) {
        // Searches from the start each time; it ends because the inserted text is all a's and
        // cannot contain HEX again.
        for (std::size_t pozitie; (pozitie = text.find("HEX")) != std::string::npos;) text.replace(pozitie, 3, hex);
        EXPECT_FALSE(CitesteReferintaDepozit(text, referinta, eroare)) << text;
        EXPECT_NE(eroare.find("depozit invalid in manifest"), std::string::npos) << text;
        // 123 comes from the good read at the top, so a refused key must leave referinta alone.
        EXPECT_EQ(referinta.octeti, 123u);
    }
}

}  // namespace
}  // namespace lansator
