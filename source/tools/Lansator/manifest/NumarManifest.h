#pragma once
// Manifests only move forward: anyone who can answer in the update host's place could otherwise
// serve an older signed manifest and take the folder back to a release with known holes. The
// serials are kept per update host, so that a run against a staging host, whose serials count on
// their own, never raises or lowers those of the production host.
#include <string>

#include "comun/DetaliuEroare.h"
#include "manifest/Manifest.h"
#include "stare/StareLocala.h"

namespace lansator {

// The key of a base URL's serials: its host name in ASCII lower case, with ":port" when the URL
// names a port other than its scheme's default. "" for a URL that cannot be split.
std::string GazdaNumarului(const std::string& urlBaza);

struct AcceptareNumar {
    bool acceptat = false;
    DetaliuEroare eroare;  // when not accepted
    std::string nota;    // for the log, when accepted: why a serial below another host's is fine
};

// Why a manifest whose bytes have the SHA-256 digest may not be accepted from gazda, by the rules
// of AcceptaNumarulManifestului; none when it may. Records nothing.
DetaliuEroare RefuzulNumarului(const Manifest& manifest, const std::string& digest, const std::string& gazda,
                             const StareLocala& stare);

// text: the manifest's exact bytes. Refused with "manifest mai vechi decat cel instalat" when the
// serial is lower than the last one accepted from gazda (a folder without a record for gazda:
// lower than stare.numarManifest); with "manifest diferit sub acelasi numar" when it equals that
// serial but the bytes differ from those accepted under it (a serial of 0, or a record without
// a digest, is not compared). Otherwise the serial and the bytes' SHA-256 become gazda's record,
// and the serial the run's (numarRulare).
AcceptareNumar AcceptaNumarulManifestului(const Manifest& manifest, const std::string& text, const std::string& gazda,
                                          StareLocala& stare);

}  // namespace lansator
