// Seeds of the index target: a valid index as a body and as its wire form, a chunk frame and a
// patch, each behind its selector byte.
#include <string>
#include <vector>

#include "depozit/IndexDepozit.h"
#include "depozit/Petic.h"
#include "depozit/Zstd.h"

// Builds four seeds from one small index and one compression context: the index body, its wire
// form, a compressed frame and a patch. The leading byte, 0 to 3, tells them apart.
std::vector<std::string> SeminteFuzz() {
    lansator::IndexDepozit index;
    index.parametri = {4096, 16384, 65536};
    lansator::DigestSha256 digest{};
    digest.fill(7);
    index.pachete = {{digest, 70000}};
    for (unsigned char i = 0; i < 3; ++i) {
        digest.fill(i);
        index.bucati.push_back({digest, 0, 20000u * i, 20000, i == 1 ? 9000u : 20000u, i == 1,
                                i == 1 ? std::vector<std::uint32_t>{0} : std::vector<std::uint32_t>{}});
    }
    digest.fill(9);
    // Sizes agree with the pieces: the first file is 3 x 20000 = 60000, and the second is piece 1
    // alone, so it shares that piece's digest.
    index.fisiere = {{"lib/a.dll", 60000, digest, {0, 1, 2}}, {"x.txt", 20000, index.bucati[1].sha256, {1}}};
    index.petice = {{0, index.bucati[0].sha256, 100, digest, 30000}};
    std::string fir;
    std::string eroare;
    lansator::ScrieIndex(index, fir, eroare);

    const std::string text(50000, 'q');
    const lansator::ContextComprimare context = lansator::ContextNouComprimare();
    std::string cadru, petic;
    lansator::ComprimaCadru(*context, text.data(), text.size(), 3, cadru, eroare);
    lansator::ComprimaPetic(*context, std::string(4096, 'b'), std::string(4096, 'b') + "nou", 3, petic, eroare);
    // Three bytes, low first: 50000 is 0xC350, giving 50 C3 00.
    const std::string marime = {static_cast<char>(50000 & 0xFF), static_cast<char>((50000 >> 8) & 0xFF), 0};
    // The patched result is 4096 bytes plus the three of "nou": 4099 is 0x1003, giving 03 10 00.
    const std::string marimePetic = {static_cast<char>(4099 & 0xFF), static_cast<char>(4099 >> 8), 0};
    return {std::string(1, '\0') + lansator::SerializeazaIndex(index), std::string(1, '\1') + fir,
            std::string(1, '\2') + marime + cadru, std::string(1, '\3') + marimePetic + petic};
}
