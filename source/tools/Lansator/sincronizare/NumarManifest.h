#pragma once
// Manifests only move forward: anyone who can answer in the update host's place could otherwise
// serve an older signed manifest and take the folder back to a release with known holes.
#include <string>

#include "sincronizare/Manifest.h"
#include "sincronizare/StareLocala.h"

namespace lansator {

// False, with eroare "manifest mai vechi decat cel instalat", when the manifest's serial is lower
// than the highest one this folder accepted (a manifest without one counts as 0). Otherwise the
// serial becomes the folder's highest, saved with the state.
bool AcceptaNumarulManifestului(const Manifest& manifest, StareLocala& stare, std::string& eroare);

}  // namespace lansator
