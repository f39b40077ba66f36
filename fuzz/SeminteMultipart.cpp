// Seeds of the multi-range target: a two-part multipart body, a whole resource answered 200 and
// a plain 206.
#include <string>
#include <vector>

namespace {

std::string Octeti(int deLa, int panaLa) {
    std::string text;
    for (int i = deLa; i < panaLa; ++i) text += static_cast<char>(i);
    return text;
}

std::string Parte(int deLa, int panaLa) {
    return "\r\n--B\r\nContent-Range: bytes " + std::to_string(deLa) + "-" + std::to_string(panaLa - 1) +
           "/*\r\n\r\n" + Octeti(deLa, panaLa);
}

}  // namespace

std::vector<std::string> SeminteFuzz() {
    const std::string doua{'\x01', 0, 0, 9, 10, 0, 9, static_cast<char>(200)};
    const std::string intreg{static_cast<char>(0x81), 0, 0, 9, 10, 0, 9, 50};
    const std::string simplu{0x40, 5, 0, 20, 7};
    return {doua + Parte(0, 10) + Parte(20, 30) + "\r\n--B--\r\n", intreg + Octeti(0, 100), simplu + Octeti(0, 40)};
}
