#pragma once
// The publisher's signature on a manifest: ECDSA P-256 over the SHA-256 of its exact bytes, in
// the DER form that "openssl dgst -sha256 -sign" writes, checked against the trusted public keys.
#include <array>
#include <string>
#include <utility>
#include <vector>

// r || s (32 bytes each, big-endian) from a DER signature: exactly one SEQUENCE of two
// minimally encoded positive INTEGERs of at most 32 significant bytes, with nothing after it.
// False for anything else.
bool SemnaturaDinDer(const std::string& der, std::array<unsigned char, 64>& rs);

// True only when semnaturaDer is a valid signature of the digest digestHex (64 hexadecimal
// characters) by one of chei (each 130 hexadecimal characters: 04 || X || Y). An empty or
// malformed key accepts nothing.
bool SemnaturaValida(const std::vector<std::string>& chei, const std::string& digestHex,
                     const std::string& semnaturaDer);

// Owner of one CNG handle (algorithm providers and keys are void* handles): move-only, empty
// when null, released once by Elibereaza.
template <void (*Elibereaza)(void*)>
class ManerCng {
public:
    ManerCng() noexcept = default;
    explicit ManerCng(void* maner) noexcept : maner_(maner) {}
    ~ManerCng() { Inchide(); }

    ManerCng(const ManerCng&) = delete;
    ManerCng& operator=(const ManerCng&) = delete;
    ManerCng(ManerCng&& altul) noexcept : maner_(std::exchange(altul.maner_, nullptr)) {}
    ManerCng& operator=(ManerCng&& altul) noexcept {
        if (this != &altul) {
            Inchide();
            maner_ = std::exchange(altul.maner_, nullptr);
        }
        return *this;
    }

    void* Get() const noexcept { return maner_; }

private:
    void Inchide() noexcept {
        if (maner_ != nullptr) Elibereaza(maner_);
        maner_ = nullptr;
    }

    void* maner_ = nullptr;
};
