/*
 * Refuses a manifest whose numar is below the one in stare; an equal number passes, so the same
 * manifest can be applied again.
 */
#include "sincronizare/NumarManifest.h"

namespace lansator {

bool AcceptaNumarulManifestului(const Manifest& manifest, StareLocala& stare, std::string& eroare) {
    if (manifest.numar < stare.numarManifest) {
        eroare = "manifest mai vechi decat cel instalat";
        return false;
    }
    stare.numarManifest = manifest.numar;
    return true;
}

}  // namespace lansator
