#pragma once
// The previous manifest: the serial the next one follows, and the digests of files that did not
// change since it was written.
#include <cstdint>
#include <map>
#include <string>

#include "FapteDisc.h"
#include "depozit/ReferintaDepozit.h"

namespace publicare {

struct AmprentaAnterioara {
    FapteDisc fapte;
    std::string sha256;  // lower case
};

struct ManifestAnterior {
    std::int64_t numar = 0;
    std::int64_t scrisLa = 0;  // the manifest file's own last write, Unix nanoseconds
    // Entries the launcher accepts, with a hexadecimal digest and the facts its side file
    // (cale + kSufixFapte) recorded with the same digest, by path. Empty without a side file.
    std::map<std::string, AmprentaAnterioara> amprente;
    bool areDepozit = false;
    lansator::ReferintaDepozit depozit;  // the store's index it names, when areDepozit
    std::string depozitInvalid;  // why a "depozit" key it holds cannot be used; the store then starts afresh
};

// False (with eroare) when the manifest cannot be read or the launcher rejects it. A missing or
// unreadable side file only means that every file is read again.
bool CitesteManifestAnterior(const std::string& cale, ManifestAnterior& anterior, std::string& eroare);

// Whether a file may keep the digest recorded for it without being read: same size, same times
// to the nanosecond, same file id, and recorded before the previous manifest was written. A file
// changed within the time the file system can tell apart from that writing ("racily clean") may
// hold other bytes under the same facts, so it is read.
bool PoateFiRefolosita(const AmprentaAnterioara& amprenta, const FapteDisc& fapte, std::int64_t scrisLa);

}  // namespace publicare
