/*
 * Feeds stored chunks through a streaming decoder and checks that the promised bytes come out, or
 * that a refusal carries the right message. Small helpers build zstd frames and the matching
 * expectation of size, SHA-256 and storage kind, and Citeste drives one chunk in the order the
 * decoder needs: Incepe, Adauga for each portion, then Incheie. Patches start with IncepePatch
 * instead, with an old file loaded by CitesteReferinta. One decoder takes many chunks in a row,
 * also after failed ones, so each start must clear what the chunk before left behind.
 */
#include "depozit/DecompresorBucati.h"

#include <gtest/gtest.h>
#include <zstd.h>

#include <string>
#include <vector>

#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/OctetiAleatori.h"
#include "depozit/IndexDepozit.h"
#include "depozit/Petic.h"
#include "depozit/ReferintaPatch.h"

namespace lansator {
namespace {

using teste::OctetiAleatori;

// One frame as the publisher stores a chunk (with its content size).
std::string Comprima(const std::string& date) {
    const ContextComprimare context = ContextNouComprimare();
    std::string cadru;
    std::string eroare;
    // EXPECT and not ASSERT, since a fatal gtest assertion returns without a value and so compiles
    // only in a void function.
    EXPECT_TRUE(ComprimaCadru(*context, date.data(), date.size(), 3, cadru, eroare)) << eroare;
    return cadru;
}

// Text that compresses, as game scripts do.
std::string Text(std::size_t lungime, std::uint32_t samanta) {
    // One random byte picks the number in each line. A line takes 19 to 21 characters, so there
    // are more bytes than lines and the modulo below does not wrap; the + 1 keeps the divisor
    // above zero for lengths under 8.
    const std::string aleator = OctetiAleatori(lungime / 8 + 1, samanta);
    std::string text;
    for (std::size_t i = 0; text.size() < lungime; ++i)
        text += "linia " + std::to_string(static_cast<unsigned char>(aleator[i % aleator.size()])) + " din fisier\n";
    text.resize(lungime);
    return text;
}

// Size and digest are those of the unpacked content even when the chunk is stored compressed;
// comprimata only says how the stored bytes are to be read.
BucataAsteptata Asteptata(const std::string& continut, bool comprimata = true) {
    return {static_cast<long long>(continut.size()), Sha256Text(continut), comprimata};
}

struct Rezultat {
    bool reusit = false;
    std::string eroare;
    std::string iesire;
};

// Feeds stocat in pieces of `bucata` bytes (0: at once) and finishes the chunk.
Rezultat Citeste(DecompresorBucati& d, const BucataAsteptata& asteptata, const std::string& stocat,
                 std::size_t bucata, const FunctieIesire& laIesire = {}) {
    Rezultat r;
    // Collects first and asks laIesire afterwards, so a block that the recipient refuses still
    // counts in iesire. An empty laIesire accepts everything.
    const FunctieIesire colecteaza = [&](const char* date, std::size_t lungime) {
        r.iesire.append(date, lungime);
        return !laIesire || laIesire(date, lungime);
    };
    d.Incepe(asteptata);
    // For 0 the step is one more than the stored size, which gives a single pass and never a step
    // of zero.
    const std::size_t pas = bucata == 0 ? stocat.size() + 1 : bucata;
    r.reusit = true;
    for (std::size_t i = 0; r.reusit && i < stocat.size(); i += pas)
        r.reusit = d.Adauga(stocat.data() + i, std::min(pas, stocat.size() - i), colecteaza, r.eroare);
    // Incheie runs only if every portion was accepted; otherwise the message from Adauga stays,
    // and the decoder is left in mid-chunk for the next Incepe to reset.
    r.reusit = r.reusit && d.Incheie(r.eroare);
    return r;
}

TEST(DecompresorBucati, BucatiBuneInOricePortiiSiUnaDupaAlta) {
    DecompresorBucati d;
    std::string eroare;
    ASSERT_TRUE(d.Pregatit(eroare));
    // Several chunks through one decoder, as a pack is read: a large text, random bytes stored
    // as they are, an empty chunk and a small one.
    const std::string mare = Text(1 << 20, 1);
    const std::string aleator = OctetiAleatori(70000, 2);
    for (const std::size_t bucata : {std::size_t{0}, std::size_t{1}, std::size_t{4093}}) {
        SCOPED_TRACE(bucata);
        const std::string stocatMare = Comprima(mare);
        ASSERT_LT(stocatMare.size(), mare.size() / 4);
        if (bucata != 1) {
            const Rezultat r = Citeste(d, Asteptata(mare), stocatMare, bucata);
            EXPECT_TRUE(r.reusit) << r.eroare;
            EXPECT_TRUE(r.iesire == mare);
        }
        // Stored raw, the content itself is what gets fed, so only size and SHA-256 can tell a
        // good chunk from a bad one.
        const Rezultat brut = Citeste(d, Asteptata(aleator, false), aleator, bucata);
        EXPECT_TRUE(brut.reusit) << brut.eroare;
        EXPECT_TRUE(brut.iesire == aleator);
        const Rezultat gol = Citeste(d, Asteptata(""), Comprima(""), bucata);
        EXPECT_TRUE(gol.reusit) << gol.eroare;
        const Rezultat mic = Citeste(d, Asteptata("abc"), Comprima("abc"), bucata);
        EXPECT_TRUE(mic.reusit) << mic.eroare;
        EXPECT_EQ(mic.iesire, "abc");
    }
}

// A frame whose header asks for a 1 GiB window (no content size), then one raw block "abc".
const std::string kCadruFereastra1GiB("\x28\xb5\x2f\xfd\x00\xa0\x19\x00\x00" "abc", 12);

TEST(DecompresorBucati, BucatiGresiteSuntRefuzate) {
    const std::string continut = Text(200000, 3);
    const std::string stocat = Comprima(continut);
    std::string stricat = stocat;
    // XOR with a nonzero value always changes the byte. Where the damage shows depends on what
    // that byte meant in the frame, so its case below names no message and needs only some error.
    stricat[stricat.size() / 2] = static_cast<char>(stricat[stricat.size() / 2] ^ 0x5a);
    BucataAsteptata altSha = Asteptata(continut);
    altSha.sha256 = Sha256Text("altceva");
    BucataAsteptata maiScurta = Asteptata(continut);
    // The index promises 199999 bytes while the frame holds 200000, so the decoder must refuse
    // during output, before the extra byte is handed over.
    maiScurta.marime -= 1;
    BucataAsteptata maiLunga = Asteptata(continut);
    maiLunga.marime += 1;
    BucataAsteptata brutaLunga = Asteptata(continut, false);
    brutaLunga.marime -= 1;
    struct Caz {
        const char* nume;
        BucataAsteptata asteptata;
        std::string stocat;
        std::string eroare;  // the start of the error
    };
    const std::vector<Caz> cazuri{
        {"cadru taiat", Asteptata(continut), stocat.substr(0, stocat.size() - 5), "cadru zstd incomplet"},
        {"octet stricat", Asteptata(continut), stricat, ""},
        {"alt SHA-256", altSha, stocat, "SHA-256 gresit al bucatii"},
        {"mai multi octeti decat indexul", maiScurta, stocat, "bucata mai lunga decat 199999 de octeti"},
        {"mai putini octeti decat indexul", maiLunga, stocat, "bucata de 200000 octeti in loc de 200001"},
        {"doua cadre", Asteptata(continut), stocat + Comprima("x"), "octeti dupa sfarsitul cadrului zstd"},
        {"nu e zstd", Asteptata(continut), "nu este un cadru zstd", "zstd: Unknown frame descriptor"},
        {"fereastra peste limita", Asteptata("abc"), kCadruFereastra1GiB, "zstd: Frame requires too much memory"},
        {"bucata bruta prea lunga", brutaLunga, continut, "bucata mai lunga decat"},
    };
    DecompresorBucati d;
    for (const Caz& caz : cazuri) {
        for (const std::size_t bucata : {std::size_t{0}, std::size_t{777}}) {
            SCOPED_TRACE(std::string(caz.nume) + ", portii de " + std::to_string(bucata));
            const Rezultat r = Citeste(d, caz.asteptata, caz.stocat, bucata);
            EXPECT_FALSE(r.reusit);
            EXPECT_FALSE(r.eroare.empty());
            // caz.eroare is a prefix: an empty one matches any message, which is why the line
            // above asks separately for a nonempty error.
            EXPECT_EQ(r.eroare.substr(0, caz.eroare.size()), caz.eroare) << r.eroare;
            // Never more than the index allows reaches the side file.
            EXPECT_LE(static_cast<long long>(r.iesire.size()), caz.asteptata.marime);
        }
        // The decoder is whole again for the next chunk.
        const Rezultat dupa = Citeste(d, Asteptata("abc"), Comprima("abc"), 0);
        EXPECT_TRUE(dupa.reusit) << caz.nume << ": " << dupa.eroare;
    }
}

// The recipient accepts the first block and refuses the second: ++blocuri < 2 is true for 1 and
// false for 2. A count of exactly 2 shows that nothing more is handed over after a refusal.
TEST(DecompresorBucati, DestinatarulOpresteBucata) {
    const std::string continut = Text(1 << 20, 4);
    DecompresorBucati d;
    int blocuri = 0;
    const Rezultat r = Citeste(d, Asteptata(continut), Comprima(continut), 0,
                               [&](const char*, std::size_t) { return ++blocuri < 2; });
    EXPECT_FALSE(r.reusit);
    EXPECT_EQ(r.eroare, "oprit");
    EXPECT_EQ(blocuri, 2);
    // Through a buffer of one zstd block, never the whole chunk at once.
    EXPECT_LE(r.iesire.size(), 2 * ZSTD_DStreamOutSize());
}

// A publisher's patch applied with the old file as the reference.
TEST(DecompresorBucati, PatchulDaFisierulNouDinCelVechi) {
    const std::string vechi = Text(3 << 20, 5);
    std::string nou = vechi;
    // Eight inserts of 13 bytes, at 1000, 401000 and so on to 2801000, shift what follows them;
    // with the cut below the new file has 3145728 + 104 - 5000 = 3140832 bytes.
    for (std::size_t i = 1000; i < nou.size(); i += 400000) nou.insert(i, "o linie noua\n");
    nou.erase(2000000, 5000);
    const ContextComprimare context = ContextNouComprimare();
    std::string patch;
    std::string eroare;
    ASSERT_TRUE(ComprimaPetic(*context, vechi, nou, 19, patch, eroare)) << eroare;
    // About 150000 lines, each with a random number, cannot fit in 2000 bytes on their own, so the
    // patch must draw on the old file.
    EXPECT_LT(patch.size(), 2000u);

    teste::DosarTemporar dosar;
    teste::ScrieFisier(dosar.Fisier("vechi.bin"), vechi);
    std::vector<char> referinta;
    ASSERT_TRUE(CitesteReferinta(teste::DiscSimplu(), dosar.Fisier("vechi.bin"), static_cast<long long>(vechi.size()),
                                 static_cast<long long>(kOctetiMaximPetic), referinta, eroare))
        << eroare;

    // The other decoders here use the constructor's default; this one gets the window size for
    // patches, whose matches may reach far back into the old file.
    DecompresorBucati d(kFereastraPetic);
    std::string iesire;
    const FunctieIesire colecteaza = [&](const char* date, std::size_t lungime) {
        iesire.append(date, lungime);
        return true;
    };
    for (const std::size_t bucata : {patch.size(), std::size_t{100}}) {
        iesire.clear();
        d.IncepePatch(Asteptata(nou), referinta.data(), referinta.size());
        bool reusit = true;
        for (std::size_t i = 0; reusit && i < patch.size(); i += bucata)
            reusit = d.Adauga(patch.data() + i, std::min(bucata, patch.size() - i), colecteaza, eroare);
        EXPECT_TRUE(reusit && d.Incheie(eroare)) << eroare;
        EXPECT_TRUE(iesire == nou);
    }

    // Against another old file the result fails its check (or the frame its decoding).
    std::vector<char> alta(referinta);
    // One flipped bit, with the length unchanged. Offset 500000 lies between two inserts, in a
    // stretch that both files share.
    alta[500000] ^= 1;
    d.IncepePatch(Asteptata(nou), alta.data(), alta.size());
    iesire.clear();
    EXPECT_FALSE(d.Adauga(patch.data(), patch.size(), colecteaza, eroare) && d.Incheie(eroare));
    // Without its reference a patch is not a chunk.
    const Rezultat singur = Citeste(d, Asteptata(nou), patch, 0);
    EXPECT_FALSE(singur.reusit);
}

// An empty eroare marks the case that must succeed. The file has 10 bytes: a limit of exactly 10
// passes and 9 fails, and a declared size of 9 or 11 fails, so the reader has to notice a surplus
// byte as well as a missing one.
TEST(ReferintaPatch, FisiereNepotriviteSuntRefuzate) {
    teste::DosarTemporar dosar;
    teste::ScrieFisier(dosar.Fisier("vechi.bin"), "0123456789");
    struct Caz {
        const char* nume;
        std::string cale;
        long long marime;
        long long maxim;
        std::string eroare;
    };
    const std::vector<Caz> cazuri{
        {"bun", dosar.Fisier("vechi.bin"), 10, 10, ""},
        {"peste limita", dosar.Fisier("vechi.bin"), 10, 9, "fisier prea mare pentru patch: 10 octeti"},
        {"mai lung", dosar.Fisier("vechi.bin"), 9, 100, dosar.Fisier("vechi.bin") + " nu are 9 octeti"},
        {"mai scurt", dosar.Fisier("vechi.bin"), 11, 100, dosar.Fisier("vechi.bin") + " nu are 11 octeti"},
        {"lipsa", dosar.Fisier("lipsa.bin"), 10, 100, "nu pot deschide " + dosar.Fisier("lipsa.bin")},
    };
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        std::vector<char> octeti;
        std::string eroare;
        EXPECT_EQ(CitesteReferinta(teste::DiscSimplu(), caz.cale, caz.marime, caz.maxim, octeti, eroare),
                  caz.eroare.empty());
        EXPECT_EQ(eroare, caz.eroare);
        if (caz.eroare.empty()) {
            EXPECT_EQ(std::string(octeti.begin(), octeti.end()), "0123456789");
        }
    }
}

}  // namespace
}  // namespace lansator
