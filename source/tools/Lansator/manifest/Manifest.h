#pragma once
// The manifest published by the update host, and its parser.
#include <cstdint>
#include <string>
#include <vector>

#include "comun/DetaliuEroare.h"

namespace lansator {

// The last manifest accepted and its signature, kept beside the state file (ManifestPastrat.h).
inline constexpr const char* kNumeManifestPastrat = "manifest_acceptat.json";
inline constexpr const char* kNumeSemnaturaPastrata = "manifest_acceptat.json.sig";

struct IntrareManifest {
    std::string cale;      // relative, "/"-separated; always passes EsteCaleSigura
    std::string sha256;    // 64 characters, in the document's letter case
    std::string url;
    std::string profil;    // "comun", "pc", or another client's profile
    std::string politica;  // "instalare" or anything else (must match exactly)
    std::int64_t octeti = 0;
    std::int32_t prioritate = 0;  // download class: 0, 1 or 2
    // Block map of the file (HartaBlocuri.h), from the keys "harta_blocuri" (a path under the
    // base URL) and "sha256_harta"; both empty when the entry names none or names it wrongly.
    std::string urlHarta;
    std::string sha256Harta;
};

struct Manifest {
    std::string versiune;
    std::int64_t numar = 0;  // release serial, one more on every release; 0 when the document has none
    std::int32_t versiune_apk_minima = 0;
    std::int64_t total_octeti = 0;
    std::vector<IntrareManifest> fisiere;
};

// bazaUrl is the /date folder of the update host; trailing "/" are ignored.
// On false, eroare is ManifestIlizibil (the parser's text its reason) or ManifestFaraFisiere;
// the second form gives its text.
bool ParseazaManifest(const std::string& text, const std::string& bazaUrl, Manifest& manifest,
                      DetaliuEroare& eroare);
bool ParseazaManifest(const std::string& text, const std::string& bazaUrl, Manifest& manifest,
                      std::string& eroare);

// False for paths that could leave the game folder, that name one file in two ways ("." or empty
// segments), or that name one of the launcher's own files at the top (EsteFisierAlLansatorului).
bool EsteCaleSigura(const std::string& cale);

// CaleLocala (CaiLocale.h) of the entry's path.
std::string CaleLocala(const std::string& radacina, const IntrareManifest& intrare);

// The state file, its journal and the kept manifest with its signature, in any letter case.
bool EsteFisierAlLansatorului(const std::string& cale);

}  // namespace lansator
