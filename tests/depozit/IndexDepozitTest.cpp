/*
 * Checks the repository index from both sides: what is written reads back the same, and a body
 * that breaks a rule is refused with the right reason. Exemplu supplies one valid index, and most
 * refusal cases spoil a fresh copy of it; SerializeazaIndex writes them as they are, so
 * ParseazaIndex is where the rules are enforced. ScrieIndex and CitesteIndex add the transfer
 * form, a zstd frame checked by size and digest. The last tests cover the one-shot zstd helpers
 * and the hex form of digests.
 */
#include "depozit/IndexDepozit.h"

#include <gtest/gtest.h>
#include <zstd.h>

#include <functional>

#include "depozit/Zstd.h"

namespace lansator {
namespace {

DigestSha256 D(unsigned char octet) {
    DigestSha256 digest{};
    digest.fill(octet);
    return digest;
}

// Two packs; the second release kept only some chunks of the first pack (a gap before chunk 1),
// a file of three chunks shares one with another file, an empty file, and a patch. Chunks 1 and
// 3 are compressed against the chunk before them in their pack.
IndexDepozit Exemplu() {
    IndexDepozit index;
    index.parametri = {4096, 16384, 65536};
    index.areAnterior = true;
    index.anterior = D(0xA0);
    // A pack may be longer than its chunks need: the last one ends at 40000 + 20000 = 60000 in
    // pack 0 and at 5 + 49000 = 49005 in pack 1.
    index.pachete = {{D(0xB0), 100000}, {D(0xB1), 70000}};
    // Chunk 1 has exactly the maximum length, 65536, and starts 10000 bytes after the end of chunk
    // 0. Compressed chunks store fewer bytes than they hold; raw ones store the same number.
    index.bucati = {
        {D(1), 0, 0, 30000, 30000, false, {}},
        {D(2), 0, 40000, 65536, 20000, true, {0}},
        {D(3), 1, 0, 5, 5, false, {}},
        {D(4), 1, 5, 50000, 49000, true, {2}},
    };
    // Each size must be the sum of the file's chunks: 30000 + 65536 + 5 = 95541 for the first. The
    // last file consists of chunk 2 alone, so its digest is that chunk's digest, D(3).
    index.fisiere = {
        {"Tavorin2.exe", 30000 + 65536 + 5, D(0xF0), {0, 1, 2}},
        {"lib/a.dll", 65536 + 50000, D(0xF1), {1, 3}},
        {"lib/b.txt", 0, D(0xF2), {}},
        {"locale/ro/x.txt", 5, D(3), {2}},
    };
    index.petice = {{1, D(0xC0), 120000, D(0xC1), 900}};
    return index;
}

// Equal serialized forms alone would not show a field that the serializer leaves out, so fields
// are compared one by one too. The size checks are fatal because the loops index both vectors.
void ExpectEgale(const IndexDepozit& a, const IndexDepozit& b) {
    EXPECT_EQ(SerializeazaIndex(a), SerializeazaIndex(b));
    ASSERT_EQ(a.bucati.size(), b.bucati.size());
    for (std::size_t i = 0; i < a.bucati.size(); ++i) {
        EXPECT_EQ(a.bucati[i].pachet, b.bucati[i].pachet) << i;
        EXPECT_EQ(a.bucati[i].pozitie, b.bucati[i].pozitie) << i;
        EXPECT_EQ(a.bucati[i].octetiStocati, b.bucati[i].octetiStocati) << i;
        EXPECT_EQ(a.bucati[i].comprimata, b.bucati[i].comprimata) << i;
        EXPECT_EQ(a.bucati[i].referinte, b.bucati[i].referinte) << i;
    }
    ASSERT_EQ(a.fisiere.size(), b.fisiere.size());
    for (std::size_t i = 0; i < a.fisiere.size(); ++i) {
        EXPECT_EQ(a.fisiere[i].cale, b.fisiere[i].cale);
        EXPECT_EQ(a.fisiere[i].bucati, b.fisiere[i].bucati);
        EXPECT_EQ(a.fisiere[i].sha256, b.fisiere[i].sha256);
    }
}

TEST(IndexDepozit, DusIntorsPrinFormaDeTransfer) {
    const IndexDepozit index = Exemplu();
    std::string octeti, eroare;
    ASSERT_TRUE(ScrieIndex(index, octeti, eroare)) << eroare;
    IndexDepozit citit;
    // Size and digest describe the compressed bytes, not the body inside them.
    ASSERT_TRUE(CitesteIndex(octeti, octeti.size(), DigestOcteti(octeti.data(), octeti.size()), citit, eroare))
        << eroare;
    ExpectEgale(index, citit);
    EXPECT_TRUE(citit.areAnterior);
    EXPECT_EQ(citit.anterior, D(0xA0));
    // The gap before chunk 1 has to survive the trip; without it the position would come back as
    // 30000.
    EXPECT_EQ(citit.bucati[1].pozitie, 40000u);
    EXPECT_EQ(citit.bucati[3].pozitie, 5u);
    ASSERT_EQ(citit.petice.size(), 1u);
    EXPECT_EQ(citit.petice[0].baza, D(0xC0));
    EXPECT_EQ(citit.petice[0].octetiBaza, 120000u);
    EXPECT_EQ(citit.petice[0].octeti, 900u);
}

// Every proper prefix of a valid body is refused, and the output is left alone.
TEST(IndexDepozit, OricePrefixEsteRefuzat) {
    const std::string corp = SerializeazaIndex(Exemplu());
    for (std::size_t lungime = 0; lungime < corp.size(); ++lungime) {
        IndexDepozit index;
        index.fisiere.push_back({"neatins", 0, {}, {}});
        std::string eroare;
        EXPECT_FALSE(ParseazaIndex(corp.substr(0, lungime), index, eroare)) << lungime;
        EXPECT_EQ(eroare.rfind("index de depozit invalid: ", 0), 0u) << eroare;
        ASSERT_EQ(index.fisiere.size(), 1u);
        EXPECT_EQ(index.fisiere[0].cale, "neatins");
    }
}

// strica breaks a valid index in place; motiv is a part of the message that must come back, which
// shows that the intended rule refused it and not another one.
struct CazRefuz {
    const char* nume;
    std::function<void(IndexDepozit&)> strica;
    const char* motiv;
};

// Several cases sit just past a limit. Pack 1 cut to 49004 ends one byte before chunk 3 does;
// chunk 1 moved to 29999 overlaps chunk 0, which ends at 30000, and is reported like a chunk that
// leaves its pack; a patch of 69000 bytes equals the stored chunks of its file. A change may break
// a second rule as well, as a longer chunk 0 also spoils the sum of file 0, so the order of the
// parser's checks matters for the expected message.
TEST(IndexDepozit, RefuzaCeNuScrieNiciunPublicator) {
    const CazRefuz cazuri[] = {
        {"bucata dupa sfarsitul pachetului", [](IndexDepozit& i) { i.pachete[1].octeti = 49004; }, "iese din pachetul 1"},
        {"bucate suprapuse", [](IndexDepozit& i) { i.bucati[1].pozitie = 29999; }, "bucata 1 iese din pachetul 0"},
        {"pachet inexistent", [](IndexDepozit& i) { i.bucati[3].pachet = 2; }, "intr-un pachet care nu exista"},
        {"bucata mai lunga decat maximul", [](IndexDepozit& i) { i.bucati[0].octeti = i.bucati[0].octetiStocati = 65537; },
         "are lungimea 65537"},
        {"comprimata fara castig", [](IndexDepozit& i) { i.bucati[1].octetiStocati = 65536; }, "nu e mai scurta"},
        {"bucata repetata", [](IndexDepozit& i) { i.bucati[3].sha256 = D(1); }, "bucata 3 se repeta"},
        {"pachet repetat", [](IndexDepozit& i) { i.pachete[1].sha256 = D(0xB0); }, "pachetul 1 se repeta"},
        {"fisier care nu insumeaza", [](IndexDepozit& i) { i.fisiere[0].octeti += 1; }, "insumeaza 95541 octeti"},
        {"bucata inexistenta", [](IndexDepozit& i) { i.fisiere[1].bucati[1] = 4; }, "o bucata care nu exista"},
        {"cale nesigura", [](IndexDepozit& i) { i.fisiere[2].cale = "lib/../../x"; }, "cale nesigura"},
        {"cale cu NUL", [](IndexDepozit& i) { i.fisiere[2].cale = std::string("lib/b\0c", 7); }, "cale nesigura"},
        {"cale repetata", [](IndexDepozit& i) { i.fisiere[2].cale = "lib/a.dll"; }, "calea lib/a.dll se repeta"},
        {"cale prea lunga", [](IndexDepozit& i) { i.fisiere[2].cale = "lib/" + std::string(4093, 'x'); },
         "cale prea lunga"},
        {"petic pentru fisier inexistent", [](IndexDepozit& i) { i.petice[0].fisier = 4; }, "un fisier care nu exista"},
        {"petic nu mai scurt", [](IndexDepozit& i) { i.petice[0].octeti = 20000 + 49000; }, "nu e mai scurt"},
        {"petic de la sine", [](IndexDepozit& i) { i.petice[0].baza = D(0xF1); }, "chiar de la fisierul sau"},
        {"petic peste limita", [](IndexDepozit& i) { i.petice[0].octetiBaza = kOctetiMaximPetic + 1; }, "prea mare"},
        {"petic repetat", [](IndexDepozit& i) { i.petice.push_back(i.petice[0]); }, "peticul 1 se repeta"},
        {"referinta din alt pachet", [](IndexDepozit& i) { i.bucati[3].referinte = {0}; }, "referinta din alt pachet"},
        {"referinta la sine", [](IndexDepozit& i) { i.bucati[1].referinte = {1}; }, "nu e inaintea ei"},
        {"referinta dupa ea", [](IndexDepozit& i) { i.bucati[1].referinte = {3}; }, "nu e inaintea ei"},
        {"referinta repetata", [](IndexDepozit& i) { i.bucati[1].referinte = {0, 0}; }, "nu e inaintea ei"},
        {"referinte pentru o bucata bruta", [](IndexDepozit& i) { i.bucati[2].referinte = {0}; }, "stocata bruta"},
        {"referinte prea lungi",
         [](IndexDepozit& i) {
             // Chunk 0 grows past kOctetiMaximiReferinte, so the other limits are moved out of its
             // way: the maximum length to 8 MiB, the pack to 6 MiB and chunk 1 to 5 MiB, behind
             // chunk 0. Chunk 1, which refers to chunk 0, is then refused for the length of its
             // reference.
             i.parametri.maxim = 8u << 20;
             i.pachete[0].octeti = 6u << 20;
             i.bucati[0].octeti = i.bucati[0].octetiStocati = kOctetiMaximiReferinte + 1;
             i.bucati[1].pozitie = 5u << 20;
         },
         "bucata 1 are referinte prea lungi"},
        {"lant de referinte",
         [](IndexDepozit& i) {
             // Both chunks of pack 1 moved after chunk 1 in pack 0: chunk 3 then refers to chunk 1,
             // which refers to chunk 0.
             i.pachete[0].octeti = 120000;
             // Chunk 2 starts where chunk 1 ends, 40000 + 20000 = 60000; chunk 3 follows at 60005
             // and ends at 109005, within the pack. The new reference thus points to an earlier
             // chunk of the same pack, and only the chain is left to refuse.
             i.bucati[2].pachet = i.bucati[3].pachet = 0;
             i.bucati[2].pozitie = 60000;
             i.bucati[3].pozitie = 60005;
             i.bucati[3].referinte = {1};
         },
         "are o referinta care are referinte"},
        {"parametri invalizi", [](IndexDepozit& i) { i.parametri.medie = 10000; }, "parametri de taiere invalizi"},
    };
    for (const CazRefuz& caz : cazuri) {
        IndexDepozit stricat = Exemplu();
        caz.strica(stricat);
        IndexDepozit index;
        std::string eroare;
        EXPECT_FALSE(ParseazaIndex(SerializeazaIndex(stricat), index, eroare)) << caz.nume;
        EXPECT_NE(eroare.find(caz.motiv), std::string::npos) << caz.nume << ": " << eroare;
    }
}

TEST(IndexDepozit, RefuzaAnteteStricate) {
    const std::string bun = SerializeazaIndex(Exemplu());
    // Header: "LDI1", version, three one-to-three-byte numbers, the flag, 32 bytes, then the counts.
    IndexDepozit gol;
    gol.parametri = Exemplu().parametri;
    const std::string antetGol = SerializeazaIndex(gol);  // ends in the four counts, each 0
    const std::string inainteDeNumere = antetGol.substr(0, antetGol.size() - 4);
    std::string versiune = bun;
    versiune[4] = 1;  // the first layout, without references, is no longer written
    std::string steag = antetGol;
    steag[inainteDeNumere.size() - 1] = 2;
    // Each byte carries seven bits, the lowest first: nine empty groups fill bits 0 to 62, and the
    // 2 in the tenth sets bit 64, one past the end.
    std::string lung = "\x80\x80\x80\x80\x80\x80\x80\x80\x80\x02";  // more than 64 bits
    std::string nescurtat = "\x80\x00";                                // 0 not in its shortest form
    // The huge count reads as 1 << 35 chunks after zero packs, far more than the 200 zero bytes at
    // the end could describe, so it has to be refused as a count. The oversized body is all zeros,
    // yet the expected reason is its size and not its signature: the length is checked first.
    const struct {
        const char* nume;
        std::string corp;
        const char* motiv;
    } cazuri[] = {
        {"semnatura", "LDX1" + bun.substr(4), "semnatura necunoscuta"},
        {"versiune", versiune, "versiunea 1 nu e cunoscuta"},
        {"steagul anteriorului", steag, "antet necunoscut"},
        {"numar urias de bucati", inainteDeNumere + std::string("\x00", 1) + "\x80\x80\x80\x80\x80\x01" +
                                      std::string("\x00\x00", 2) + std::string(200, '\0'),
         "numere de inregistrari"},
        {"numar peste 64 de biti", inainteDeNumere + lung + std::string(3, '\0'), "numere de inregistrari"},
        {"numar nescurtat", inainteDeNumere + nescurtat + std::string(3, '\0'), "numere de inregistrari"},
        {"octeti dupa sfarsit", bun + "x", "1 octeti dupa sfarsit"},
        {"prea mare", std::string(kMarimeMaximaIndex + 1, '\0'), "prea mare"},
    };
    for (const auto& caz : cazuri) {
        IndexDepozit index;
        std::string eroare;
        EXPECT_FALSE(ParseazaIndex(caz.corp, index, eroare)) << caz.nume;
        EXPECT_NE(eroare.find(caz.motiv), std::string::npos) << caz.nume << ": " << eroare;
    }
}

std::string CadruFaraMarime(const std::string& corp) {
    ZSTD_CCtx* context = ZSTD_createCCtx();
    std::string iesire(ZSTD_compressBound(corp.size()) + 64, '\0');
    ZSTD_inBuffer intrare{corp.data(), corp.size(), 0};
    ZSTD_outBuffer tinta{iesire.data(), iesire.size(), 0};
    // Fed in two calls, the frame cannot know its size in advance.
    intrare.size = corp.size() / 2;
    ZSTD_compressStream2(context, &tinta, &intrare, ZSTD_e_continue);
    // intrare.pos keeps its place between calls, so raising size only uncovers the second half.
    // The end call returns how much still waits to be flushed, hence the loop until 0.
    intrare.size = corp.size();
    while (ZSTD_compressStream2(context, &tinta, &intrare, ZSTD_e_end) != 0) {
    }
    ZSTD_freeCCtx(context);
    iesire.resize(tinta.pos);
    return iesire;
}

TEST(IndexDepozit, FormaDeTransferSeVerificaInainteDeDecomprimare) {
    std::string bun, eroare;
    ASSERT_TRUE(ScrieIndex(Exemplu(), bun, eroare));
    const std::string inFata = "x" + bun;
    const std::string cuCoada = bun + "x";
    const std::string fara = CadruFaraMarime(SerializeazaIndex(Exemplu()));
    const struct {
        const char* nume;
        std::string octeti;
        std::uint64_t asteptati;
        bool digestBun;
        const char* motiv;
    } cazuri[] = {
        {"marime gresita", bun, bun.size() + 1, true, "octeti in loc de"},
        {"digest gresit", bun, bun.size(), false, "digestul nu se potriveste"},
        {"nu e cadru", inFata, inFata.size(), true, "nu e un cadru zstd"},
        {"octeti dupa cadru", cuCoada, cuCoada.size(), true, "octeti dupa cadru"},
        {"cadru fara marime", fara, fara.size(), true, "cadrul nu isi anunta marimea"},
    };
    for (const auto& caz : cazuri) {
        // The digest is taken from the bytes of each case, altered or not, so the prefix, the tail
        // and the missing size get past the size and digest checks and reach the checks of the
        // frame.
        DigestSha256 digest = DigestOcteti(caz.octeti.data(), caz.octeti.size());
        if (!caz.digestBun) digest[0] ^= 1;
        IndexDepozit index;
        std::string motiv;
        EXPECT_FALSE(CitesteIndex(caz.octeti, caz.asteptati, digest, index, motiv)) << caz.nume;
        EXPECT_NE(motiv.find(caz.motiv), std::string::npos) << caz.nume << ": " << motiv;
    }
}

// The caller's size must match: 9999 for a frame of 10000 bytes is refused. iesire keeps its text
// through both refusals, and the last call shows that the context can still be used after them.
TEST(Zstd, CadrulSeDecomprimaDoarLaMarimeaAnuntata) {
    const ContextComprimare comprimare = ContextNouComprimare();
    const ContextDecomprimare decomprimare = ContextNouDecomprimare();
    const std::string text(10000, 'a');
    std::string cadru, eroare, iesire = "neatins";
    ASSERT_TRUE(ComprimaCadru(*comprimare, text.data(), text.size(), 19, cadru, eroare));
    EXPECT_FALSE(DecomprimaCadru(*decomprimare, cadru.data(), cadru.size(), 9999, iesire, eroare));
    EXPECT_EQ(iesire, "neatins");
    std::string stricat = cadru;
    stricat[stricat.size() / 2] ^= 0x55;
    EXPECT_FALSE(DecomprimaCadru(*decomprimare, stricat.data(), stricat.size(), text.size(), iesire, eroare));
    EXPECT_EQ(iesire, "neatins");
    ASSERT_TRUE(DecomprimaCadru(*decomprimare, cadru.data(), cadru.size(), text.size(), iesire, eroare)) << eroare;
    EXPECT_EQ(iesire, text);
}

// Reading accepts upper-case digits while writing gives lower-case ones. A string of 63 digits, or
// one with a letter outside the hex range, is refused and leaves digest as it was.
TEST(Digest, HexDusIntors) {
    DigestSha256 digest{};
    EXPECT_TRUE(DigestDinHex("E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855", digest));
    EXPECT_EQ(digest, DigestOcteti("", 0));
    EXPECT_EQ(HexDigest(digest), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_FALSE(DigestDinHex(std::string(63, '0'), digest));
    EXPECT_FALSE(DigestDinHex(std::string(63, '0') + "g", digest));
    EXPECT_EQ(digest, DigestOcteti("", 0));
}

}  // namespace
}  // namespace lansator
