#pragma once
// Signing in the tests, with CNG: manifests are signed at run time, after the test wrote them.
#include <string>

namespace lansator::teste {

// The DER ECDSA P-256 signature of the SHA-256 of continut, the form "openssl dgst -sha256 -sign"
// writes. cheiePrivata: hex of X || Y || d (semnaturi_test.sh writes it); "" when signing fails.
std::string SemneazaCuCng(const std::string& cheiePrivata, const std::string& continut);

}  // namespace lansator::teste
