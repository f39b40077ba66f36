// Seeds of the decompression target: a good frame, a frame whose header asks for a 1 GiB window,
// a raw chunk and a patch, each behind its flags, length and piece-size bytes.
#include <string>
#include <vector>

#include "depozit/Petic.h"
#include "depozit/Zstd.h"

namespace {

std::string Antet(char fanioane, unsigned marime, unsigned char bucata) {
    return {fanioane, static_cast<char>(marime & 0xFF), static_cast<char>(marime >> 8), static_cast<char>(bucata)};
}

}  // namespace

std::vector<std::string> SeminteFuzz() {
    std::string text;
    for (int i = 0; i < 50; ++i) text += "linia " + std::to_string(i) + " din fisier\n";
    const lansator::ContextComprimare context = lansator::ContextNouComprimare();
    std::string cadru, petic, eroare;
    lansator::ComprimaCadru(*context, text.data(), text.size(), 3, cadru, eroare);
    std::string referinta;
    for (int i = 0; i < 65536; ++i) referinta += static_cast<char>((i * 7919) >> 5);
    lansator::ComprimaPetic(*context, referinta, referinta.substr(0, 3000) + "nou", 3, petic, eroare);
    return {Antet(0, static_cast<unsigned>(text.size()), 16) + cadru,
            Antet(0, 3, 255) + std::string("\x28\xb5\x2f\xfd\x00\xa0\x19\x00\x00" "abc", 12),
            Antet(1, 5, 1) + "abcdefgh", Antet(2, 3003, 64) + petic};
}
