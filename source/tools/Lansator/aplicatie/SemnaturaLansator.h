#pragma once
// The publisher's signature on a new launcher: ECDSA P-256 over the SHA-256 of its bytes, in the
// DER form that "openssl dgst -sha256 -sign" writes, checked against the built-in public key.
#include <array>
#include <string>

// r || s (32 bytes each, big-endian) from a DER signature: exactly one SEQUENCE of two
// minimally encoded positive INTEGERs of at most 32 significant bytes, with nothing after it.
// False for anything else.
bool SemnaturaDinDer(const std::string& der, std::array<unsigned char, 64>& rs);

// True only when semnaturaDer is a valid signature of the digest digestHex (64 hexadecimal
// characters) by the key cheieHex (130 hexadecimal characters: 04 || X || Y). An empty or
// malformed key accepts nothing.
bool SemnaturaLansatorValida(const std::string& cheieHex, const std::string& digestHex,
                             const std::string& semnaturaDer);
