/*
 * Signs text with a raw P-256 private key through Windows CNG and returns the signature in DER
 * form. The hex key is decoded and placed behind a CNG key header, then imported; the text is
 * hashed with the project's own Sha256 and the digest is signed. CNG answers with two fixed
 * 32-byte numbers, which are re-encoded as a DER sequence of two integers. A key of the wrong
 * length or a failed CNG call gives an empty string.
 */
#include "aplicatie/SemnareCng.h"

#include <windows.h>
#include <bcrypt.h>

#include <array>
#include <cstring>
#include <vector>

#include "platforma/Semnatura.h"
#include "sha256/Sha256.h"

namespace lansator::teste {
namespace {

void InchideAlgoritm(void* maner) { BCryptCloseAlgorithmProvider(maner, 0); }
void DistrugeCheie(void* maner) { BCryptDestroyKey(maner); }

std::vector<unsigned char> OctetiDinHex(const std::string& hex) {
    std::vector<unsigned char> octeti;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        octeti.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return octeti;
}

// One DER INTEGER from 32 big-endian bytes: leading zeros dropped, one zero before a high bit.
std::string IntregDer(const unsigned char* octeti) {
    // The search stops at the last byte, so a zero value still keeps one byte. A first byte of
    // 0x80 or more would read as negative in DER, hence the added zero: 32 bytes then become 33.
    std::size_t inceput = 0;
    while (inceput < 31 && octeti[inceput] == 0) ++inceput;
    std::string continut(reinterpret_cast<const char*>(octeti) + inceput, 32 - inceput);
    if (static_cast<unsigned char>(continut[0]) & 0x80) continut.insert(0, 1, '\0');
    return std::string{'\x02', static_cast<char>(continut.size())} + continut;
}

}  // namespace

std::string SemneazaCuCng(const std::string& cheiePrivata, const std::string& continut) {
    const std::vector<unsigned char> xyd = OctetiDinHex(cheiePrivata);
    // X, Y and d take 32 bytes each, in the order the blob expects after its header.
    if (xyd.size() != 96) return "";
    std::vector<unsigned char> blob(sizeof(BCRYPT_ECCKEY_BLOB) + xyd.size());
    BCRYPT_ECCKEY_BLOB antet{BCRYPT_ECDSA_PRIVATE_P256_MAGIC, 32};
    std::memcpy(blob.data(), &antet, sizeof(antet));
    std::memcpy(blob.data() + sizeof(antet), xyd.data(), xyd.size());

    BCRYPT_ALG_HANDLE manerAlgoritm = nullptr;
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&manerAlgoritm, BCRYPT_ECDSA_P256_ALGORITHM, nullptr, 0)))
        return "";
    const ManerCng<InchideAlgoritm> algoritm(manerAlgoritm);
    BCRYPT_KEY_HANDLE manerCheie = nullptr;
    if (!BCRYPT_SUCCESS(BCryptImportKeyPair(algoritm.Get(), nullptr, BCRYPT_ECCPRIVATE_BLOB, &manerCheie, blob.data(),
                                            static_cast<ULONG>(blob.size()), 0)))
        return "";
    // Declared after algoritm, so the key is destroyed before its provider is closed.
    const ManerCng<DistrugeCheie> cheie(manerCheie);

    const std::vector<unsigned char> digest = [&continut] {
        Sha256 sha;
        sha.Actualizeaza(continut.data(), continut.size());
        return OctetiDinHex(sha.HexFinal());
    }();
    std::array<unsigned char, 64> rs{};
    ULONG scrisi = 0;
    if (!BCRYPT_SUCCESS(BCryptSignHash(cheie.Get(), nullptr, const_cast<unsigned char*>(digest.data()),
                                       static_cast<ULONG>(digest.size()), rs.data(), static_cast<ULONG>(rs.size()),
                                       &scrisi, 0)) ||
        scrisi != rs.size())
        return "";
    const std::string intregi = IntregDer(rs.data()) + IntregDer(rs.data() + 32);
    // One length byte is enough: each integer takes at most 2 + 33 bytes, 70 in all, below the 128
    // where DER needs a longer form.
    return std::string{'\x30', static_cast<char>(intregi.size())} + intregi;
}

}  // namespace lansator::teste
