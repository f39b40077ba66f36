/*
 * Checks an ECDSA P-256 signature with Windows CNG. SemnaturaValida decodes the hexadecimal
 * digest, has SemnaturaDinDer turn the DER signature into the fixed 64-byte r and s that CNG
 * takes, then opens one algorithm provider and tries the keys in order through VerificaCuCheia
 * until one accepts. Input is parsed in full before any CNG call, and every failure along the way
 * gives false. The ManerCng owners release the handles on each return path.
 */
#include "platforma/Semnatura.h"

#include <windows.h>
#include <bcrypt.h>

#include <cstddef>
#include <cstring>

namespace {

constexpr unsigned char kSecventa = 0x30;
constexpr unsigned char kIntreg = 0x02;
constexpr unsigned char kPunctNecomprimat = 0x04;
constexpr std::size_t kOctetiCoordonata = 32;

// ManerCng takes a plain void(void*) function, so these two wrappers drop the returned status and
// fill in the flags.
void InchideAlgoritm(void* maner) { BCryptCloseAlgorithmProvider(maner, 0); }
void DistrugeCheie(void* maner) { BCryptDestroyKey(maner); }
using AlgoritmCng = ManerCng<InchideAlgoritm>;
using CheieCng = ManerCng<DistrugeCheie>;

int CifraHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

template <std::size_t N>
bool OctetiDinHex(const std::string& hex, std::array<unsigned char, N>& octeti) {
    // The exact length is checked first, so the indexes below stay inside the text; an empty
    // string fails here.
    if (hex.size() != 2 * N) return false;
    for (std::size_t i = 0; i < N; ++i) {
        const int sus = CifraHex(hex[2 * i]);
        const int jos = CifraHex(hex[2 * i + 1]);
        if (sus < 0 || jos < 0) return false;
        // For example "a7" gives 10 * 16 + 7 = 167.
        octeti[i] = static_cast<unsigned char>(sus * 16 + jos);
    }
    return true;
}

// One DER INTEGER at der[pozitie] into the 32 bytes at destinatie (left-padded with zeros);
// advances pozitie past it. Only short-form lengths: a valid signature never needs more.
bool CitesteIntreg(const std::string& der, std::size_t& pozitie, unsigned char* destinatie) {
    // The subtraction cannot wrap: pozitie starts at 2 in an input of at least 2 bytes and moves
    // on only after the remaining length has been checked.
    if (der.size() - pozitie < 2 || static_cast<unsigned char>(der[pozitie]) != kIntreg) return false;
    const std::size_t lungime = static_cast<unsigned char>(der[pozitie + 1]);
    pozitie += 2;
    // Up to 33 bytes: 32 of value and one zero in front, which DER requires when the value's high
    // bit is set.
    if (lungime == 0 || lungime > kOctetiCoordonata + 1 || lungime > der.size() - pozitie) return false;
    const auto* continut = reinterpret_cast<const unsigned char*>(der.data() + pozitie);
    if (continut[0] & 0x80) return false;  // negative
    std::size_t semnificativ = lungime;
    if (continut[0] == 0) {
        if (lungime == 1) return false;                // zero is no valid r or s
        if ((continut[1] & 0x80) == 0) return false;  // a leading zero only before a high bit
        ++continut;
        --semnificativ;
    }
    // Reached with 33 when the content has that length but does not start with a zero.
    if (semnificativ > kOctetiCoordonata) return false;
    // A value of 31 bytes gets one zero in front, so r and s end at fixed places whatever their
    // encoded length.
    std::memset(destinatie, 0, kOctetiCoordonata - semnificativ);
    std::memcpy(destinatie + kOctetiCoordonata - semnificativ, continut, semnificativ);
    pozitie += lungime;
    return true;
}

}  // namespace

bool SemnaturaDinDer(const std::string& der, std::array<unsigned char, 64>& rs) {
    if (der.size() < 2 || static_cast<unsigned char>(der[0]) != kSecventa) return false;
    // Short form only, and the sequence must end exactly where the input ends.
    if (static_cast<unsigned char>(der[1]) != der.size() - 2) return false;
    std::size_t pozitie = 2;
    // The calls run left to right, the second starting where the first left pozitie. The longest
    // input that passes is 2 + 2 * (2 + 33) = 72 bytes, so a length byte of 0x80 or more, the long
    // form, can never reach the end exactly.
    return CitesteIntreg(der, pozitie, rs.data()) && CitesteIntreg(der, pozitie, rs.data() + kOctetiCoordonata) &&
           pozitie == der.size();
}

namespace {

// digest and rs are not const: CNG takes them through non-const pointers.
bool VerificaCuCheia(const AlgoritmCng& algoritm, const std::string& cheieHex, std::array<unsigned char, 32>& digest,
                     std::array<unsigned char, 64>& rs) {
    std::array<unsigned char, 2 * kOctetiCoordonata + 1> punct{};
    // 65 bytes, that is 130 characters: the marker byte, then X and Y. The marker is left out of
    // the blob, which holds the coordinates alone.
    if (!OctetiDinHex(cheieHex, punct) || punct[0] != kPunctNecomprimat) return false;

    struct {
        BCRYPT_ECCKEY_BLOB antet;
        unsigned char xy[2 * kOctetiCoordonata];
    } blob{};
    blob.antet.dwMagic = BCRYPT_ECDSA_PUBLIC_P256_MAGIC;
    blob.antet.cbKey = kOctetiCoordonata;
    std::memcpy(blob.xy, punct.data() + 1, sizeof(blob.xy));
    static_assert(sizeof(blob) == sizeof(BCRYPT_ECCKEY_BLOB) + 2 * kOctetiCoordonata, "blob without padding");

    BCRYPT_KEY_HANDLE manerCheie = nullptr;
    // Import fails for a point that is not on the curve.
    if (!BCRYPT_SUCCESS(BCryptImportKeyPair(algoritm.Get(), nullptr, BCRYPT_ECCPUBLIC_BLOB, &manerCheie,
                                            reinterpret_cast<PUCHAR>(&blob), sizeof(blob), 0)))
        return false;
    // Owned from here on; being local, the key is destroyed before the caller's provider is
    // closed.
    const CheieCng cheie(manerCheie);
    return BCryptVerifySignature(cheie.Get(), nullptr, digest.data(), static_cast<ULONG>(digest.size()), rs.data(),
                                 static_cast<ULONG>(rs.size()), 0) == 0;  // STATUS_SUCCESS
}

}  // namespace

bool SemnaturaValida(const std::vector<std::string>& chei, const std::string& digestHex,
                     const std::string& semnaturaDer) {
    std::array<unsigned char, 32> digest{};
    std::array<unsigned char, 64> rs{};
    if (!OctetiDinHex(digestHex, digest) || !SemnaturaDinDer(semnaturaDer, rs)) return false;
    BCRYPT_ALG_HANDLE manerAlgoritm = nullptr;
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&manerAlgoritm, BCRYPT_ECDSA_P256_ALGORITHM, nullptr, 0)))
        return false;
    const AlgoritmCng algoritm(manerAlgoritm);
    for (const std::string& cheie : chei)
        if (VerificaCuCheia(algoritm, cheie, digest, rs)) return true;
    return false;
}
