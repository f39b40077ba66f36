#pragma once
// The last manifest accepted with its signature, kept beside the state file. At the next start
// it is the only word that may vouch for a waiting new launcher: a digest recorded on its own
// could have been written by anyone who can write into the folder.
#include <functional>
#include <string>

#include "disc/Disc.h"
#include "manifest/Manifest.h"

namespace lansator {

// Writes the manifest's exact bytes and its signature into radacina, each durably under its
// final name (ScrieFisierDurabil), the signature first.
bool SalveazaManifestAcceptat(Disc& disc, const std::string& radacina, const std::string& text,
                              const std::string& semnatura, std::string& eroare);

// Whether semnatura is a trusted signature of text's bytes.
using FunctieSemnatura = std::function<bool(const std::string& text, const std::string& semnatura)>;

// Reads the kept manifest and signature, checks the signature with verifica and gives the
// digest the manifest names for "Lansator.exe" (lower case). False, with eroare, when a file is
// missing, the signature does not verify, the manifest cannot be read or names no launcher, or
// when the folder's state is missing or damaged, or has accepted a later manifest from gazda
// (GazdaNumarului of the base URL), or another one under the same serial (RefuzulNumarului):
// an older signed manifest planted here must not bring back the launcher it names.
bool DigestLansatorSemnat(Disc& disc, const std::string& radacina, const std::string& gazda,
                          const FunctieSemnatura& verifica, std::string& digest, std::string& eroare);

}  // namespace lansator
