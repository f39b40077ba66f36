#pragma once
// The publisher's signature on a manifest: ECDSA P-256 over the SHA-256 of its exact bytes, DER
// encoded, as "openssl dgst -sha256 -sign" writes it; the launcher checks it against the public
// keys it is built with. Signing needs OpenSSL: only the native build of publicare signs.
#include <memory>
#include <string>

namespace publicare {

// manifest.json -> manifest.json.sig
inline constexpr const char* kSufixSemnatura = ".sig";

// A private key read from its PEM file. Move-only; empty until CitesteCheiaPrivata succeeds.
class CheiePrivata {
public:
    CheiePrivata();
    ~CheiePrivata();
    CheiePrivata(CheiePrivata&&) noexcept;
    CheiePrivata& operator=(CheiePrivata&&) noexcept;
    CheiePrivata(const CheiePrivata&) = delete;
    CheiePrivata& operator=(const CheiePrivata&) = delete;

    struct Stare;  // the library's key

    // The DER signature of continut; false (with eroare) only when the library fails.
    bool Semneaza(const std::string& continut, std::string& semnatura, std::string& eroare) const;

    std::unique_ptr<Stare> stare;
};

// Makes a new P-256 key pair and writes the private key in PEM form to cale, readable by its
// owner only; an existing file is never overwritten. cheiePublica: 04 || X || Y in hex.
bool CreeazaCheie(const std::string& cale, std::string& cheiePublica, std::string& eroare);

// The private key in the PEM file cale; false when the file is missing, unreadable or holds
// no P-256 private key.
bool CitesteCheiaPrivata(const std::string& cale, CheiePrivata& cheie, std::string& eroare);

// A public key as the launcher takes it (04 || X || Y in hex) from the file cale, which holds
// that hex text, a PEM public key or a PEM private key.
bool CitesteCheiaPublica(const std::string& cale, std::string& cheiePublica, std::string& eroare);

// True when semnatura is a signature of continut by cheiePublica (04 || X || Y in hex).
bool SemnaturaValida(const std::string& cheiePublica, const std::string& continut, const std::string& semnatura);

}  // namespace publicare
