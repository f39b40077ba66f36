// The signature verifier shared by everything the launcher must trust: the DER form it accepts.
// Whole signatures by one key or another are checked through ManifestAcceptat.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platforma/Semnatura.h"

namespace lansator::teste {
namespace {

// Turns pairs of hex digits into bytes. An empty string gives no bytes, and an odd last digit
// would be dropped.
std::string Octeti(const std::string& hex) {
    std::string octeti;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        octeti.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return octeti;
}

// The bytes are unsigned, so the shift gives 0 to 15 even for values from 80 up.
std::string Hex(const unsigned char* octeti, std::size_t lungime) {
    static const char cifre[] = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < lungime; ++i) {
        hex.push_back(cifre[octeti[i] >> 4]);
        hex.push_back(cifre[octeti[i] & 15]);
    }
    return hex;
}

TEST(SemnaturaDinDer, AcceptaDoarOSecventaStrictaDeDouaIntregi) {
    // 31 zero bytes: a one-byte integer must come out padded on the left to 32.
    const std::string z31(62, '0');
    // Both are 32 bytes long. The first has its top bit set, so DER needs a 00 before it: 33
    // bytes, length 21 in hex, and 2 * (2 + 33) = 70, or 46, for the sequence. The second starts
    // with 7f and needs none: length 20, sequence 44.
    const std::string inalt(64, 'f'), jos = "7f" + std::string(62, 'e');
    struct Caz {
        const char* nume;
        std::string der;
        std::string rs;  // hex of r || s; empty: refused
    };
    // The first row reads as sequence 30 of 6 bytes, integer 02 of 1 byte with value 05, then the
    // same with 07. Most refused rows bend one rule of that form.
    const Caz cazuri[] = {
        {"intregi scurti", "3006020105020107", z31 + "05" + z31 + "07"},
        {"bit inalt cu zero in fata", "300802020080020200ff", z31 + "80" + z31 + "ff"},
        {"33 de octeti cu zero in fata", "3046022100" + inalt + "022100" + inalt, inalt + inalt},
        {"32 de octeti fara bit inalt", "30440220" + jos + "0220" + jos, jos + jos},
        {"34 de octeti", "3027022200" + inalt + "ff020101", ""},
        {"33 de octeti fara zero in fata", "3046022101" + inalt + "022100" + inalt, ""},
        {"negativ", "3006020180020101", ""},
        {"zero in plus", "300702020001020101", ""},
        {"zero", "3006020100020101", ""},
        {"intreg gol", "30050200020101", ""},
        {"trunchiat", "30060201050201", ""},
        {"intreg trunchiat", "3006020105020207", ""},
        {"octeti dupa secventa", "300602010502010700", ""},
        {"al treilea element", "3009020105020107020101", ""},
        {"un singur intreg", "3003020105", ""},
        {"lungime in forma lunga", "308106020105020107", ""},
        {"eticheta de set", "3106020105020107", ""},
        {"r nu e intreg", "3006030105020107", ""},
        {"s nu e intreg", "3006020105040107", ""},
        {"gol", "", ""},
        {"doar eticheta", "30", ""},
    };
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        std::array<unsigned char, 64> rs{};
        EXPECT_EQ(SemnaturaDinDer(Octeti(caz.der), rs), !caz.rs.empty());
        // After a refusal only the return value counts; the contents of rs are left unchecked.
        if (!caz.rs.empty()) {
            EXPECT_EQ(Hex(rs.data(), rs.size()), caz.rs);
        }
    }
}

}  // namespace
}  // namespace lansator::teste
