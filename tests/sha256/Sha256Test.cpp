/*
 * Checks SHA-256 against known digests, against itself with the message cut into pieces, and
 * between the hardware and portable compression functions. A context takes its compression
 * function when built, is fed through Actualizeaza and gives the digest as hex from HexFinal; the
 * Digest helpers wrap these steps for one whole message. The last tests go through Sha256Fisier
 * and real files in a temporary folder, covering both the digest and what happens when reading
 * fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "ajutor/DiscSimplu.h"
#include "ajutor/DosarTemporar.h"
#include "ajutor/OctetiAleatori.h"
#include "sha256/Sha256.h"
#include "sha256/Sha256Compresie.h"

namespace lansator {
namespace {

// The digest of zero bytes, shared by the tests on memory and on files.
const std::string kDigestGol = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

// The default compression function is the one chosen for this processor; tests pass another to
// force a given path.
std::string Digest(const char* date, std::size_t lungime,
                   Sha256::FunctieCompresie compresie = detaliu::CompresiaAleasa()) {
    Sha256 context(compresie);
    context.Actualizeaza(date, lungime);
    return context.HexFinal();
}

// The length comes from size(), so zero bytes inside the message are hashed too.
std::string Digest(const std::string& mesaj, Sha256::FunctieCompresie compresie = detaliu::CompresiaAleasa()) {
    return Digest(mesaj.data(), mesaj.size(), compresie);
}

using teste::OctetiAleatori;

TEST(Sha256, VectoriCunoscutiPeAmbeleCai) {
    struct Vector {
        std::string mesaj;
        std::string digest;
    };
    // Padding adds one marker byte and an 8-byte length to the message. 55 + 9 = 64 just fills one
    // block, 56 + 9 = 65 needs a second, and 119 + 9 = 128 just fills two.
    const Vector vectori[] = {
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"", kDigestGol},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrs"
         "mnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        // Around the padding's limits: the length still fits in the last block, or needs one more.
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
    };
    // Says which code the first pass ran: the 32-bit smoke suite reports it.
    std::printf("Sha256: implementarile verificate: %s\n",
                detaliu::AreShaHardware() ? "extensiile SHA si cea portabila" : "doar cea portabila");
    // The chosen function goes first and the portable one second, so on a processor with the SHA
    // extensions both are held to the same digests.
    for (const bool portabil : {false, true}) {
        for (const auto& vector : vectori) {
            EXPECT_EQ(Digest(vector.mesaj, portabil ? detaliu::ComprimaPortabil : detaliu::CompresiaAleasa()),
                      vector.digest)
                << "lungime " << vector.mesaj.size() << (portabil ? ", portabil" : "");
        }
    }
}

TEST(Sha256, BucatileDauAcelasiDigestCaMesajulIntreg) {
    // 2098386 bytes leave 18 after the last full 64-byte block, so the digest also depends on a
    // partly filled block.
    const std::string mesaj = OctetiAleatori(2 * 1048576 + 1234, 7);
    const std::string intreg = Digest(mesaj);
    // Each list of sizes is repeated until the message runs out. 63, 64 and 65 fall around the
    // block size, and the 0 entries check that an empty piece changes nothing. A list needs at
    // least one size above 0, or the loop would never advance.
    const std::vector<std::size_t> secvente[] = {
        {1}, {63}, {64}, {65}, {1048577}, {0, 1, 63, 0, 64, 65, 1000, 7, 128, 1048577, 3},
    };
    for (const auto& marimi : secvente) {
        Sha256 context;
        std::size_t pozitie = 0;
        for (std::size_t i = 0; pozitie < mesaj.size(); ++i) {
            // The last piece is cut to what is left: with {1048577} the pieces are 1048577,
            // 1048577 and 1232 bytes.
            const std::size_t bucata = std::min(marimi[i % marimi.size()], mesaj.size() - pozitie);
            context.Actualizeaza(mesaj.data() + pozitie, bucata);
            pozitie += bucata;
        }
        EXPECT_EQ(context.HexFinal(), intreg)
            << "prima bucata " << marimi[0] << ", " << marimi.size() << " marimi";
    }
}

#if defined(__i386__) || defined(__x86_64__)
TEST(Sha256, CaleaHardwareEgalaCuCeaPortabila) {
    // Has to come before any call to ComprimaHardware, whose instructions a processor without the
    // extensions cannot run.
    if (!detaliu::AreShaHardware()) {
        GTEST_SKIP() << "procesorul nu are extensiile SHA: exista doar calea portabila";
    }
    // One byte in, so that the blocks are read from unaligned addresses.
    const std::string date = OctetiAleatori(1 + 3 * 1048576 + 77, 11);
    std::vector<std::size_t> lungimi;
    // 0 to 300 covers every remainder modulo 64 several times, with up to four full blocks before
    // it.
    for (std::size_t lungime = 0; lungime <= 300; ++lungime) lungimi.push_back(lungime);
    // The longest length plus the one skipped byte is exactly the size of the buffer, so a longer
    // one here needs a larger buffer too.
    lungimi.insert(lungimi.end(), {4096 + 13, 1048576, 3 * 1048576 + 77});
    for (const std::size_t lungime : lungimi) {
        EXPECT_EQ(Digest(date.data() + 1, lungime, detaliu::ComprimaHardware),
                  Digest(date.data() + 1, lungime, detaliu::ComprimaPortabil))
            << "lungime " << lungime;
    }
}
#endif

TEST(Sha256Fisier, DigestulFisierelorCitite) {
    const teste::DosarTemporar dosar;
    const std::string mare = OctetiAleatori(1048576 + 5, 3);
    struct Caz {
        std::string nume;
        std::string continut;
        std::string digest;
    };
    // The large file's expected digest is computed in memory by code the known vectors already
    // check, so a mismatch there points at how the file is read. The second name adds a subfolder
    // and non-ASCII characters to the path.
    const Caz cazuri[] = {
        {"gol", "", kDigestGol},
        {"\xC8\x99" "ir \xE2\x82\xAC/d\xC4\x83t\xC4\x83.bin", "abc",
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"peste_un_mib.bin", mare, Digest(mare)},
    };
    for (const auto& caz : cazuri) {
        teste::ScrieFisier(dosar.Fisier(caz.nume), caz.continut);
        // A value no digest can have, so a call that returns true without writing the result is
        // caught.
        std::string hex = "neatins";
        EXPECT_TRUE(Sha256Fisier(teste::DiscSimplu(), dosar.Fisier(caz.nume), hex)) << caz.nume;
        EXPECT_EQ(hex, caz.digest) << caz.nume;
    }
}

TEST(Sha256Fisier, EsecLasaHexNeschimbat) {
    const teste::DosarTemporar dosar;
    // Also creates the folder "sub", used below as a path that exists but is not a file.
    teste::ScrieFisier(dosar.Fisier("sub/f"), "x");
    for (const std::string& cale : {dosar.Fisier("lipsa"), dosar.Fisier("sub"), dosar.Cale()}) {
        std::string hex = "neatins";
        EXPECT_FALSE(Sha256Fisier(teste::DiscSimplu(), cale, hex)) << cale;
        // The output is written only on success, so a caller may keep an earlier value in it
        // across a failed read.
        EXPECT_EQ(hex, "neatins") << cale;
    }
}

}  // namespace
}  // namespace lansator
