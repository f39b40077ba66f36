#include "manifest/ManifestPastrat.h"

#include <algorithm>
#include <cstdio>

#include "comun/Text.h"
#include "disc/CaiLocale.h"
#include "disc/Fisier.h"
#include "manifest/Manifest.h"
#include "manifest/NumarManifest.h"
#include "sha256/Sha256.h"
#include "stare/StareLocala.h"

namespace lansator {
namespace {

constexpr const char* kNumeLansator = "Lansator.exe";
// Far above any manifest the worker accepts; a larger file is not one it kept.
constexpr long long kMarimeMaxima = 256LL * 1024 * 1024;

bool CitesteTot(Disc& disc, const std::string& cale, std::string& text) {
    const Fisier fisier = disc.Deschide(cale, "rb");
    if (!fisier) return false;
    char bucata[65536];
    text.clear();
    for (;;) {
        const std::size_t citit = std::fread(bucata, 1, sizeof(bucata), fisier.get());
        if (citit == 0) break;
        text.append(bucata, citit);
        if (static_cast<long long>(text.size()) > kMarimeMaxima) return false;
    }
    return std::ferror(fisier.get()) == 0;
}

}  // namespace

bool SalveazaManifestAcceptat(Disc& disc, const std::string& radacina, const std::string& text,
                              const std::string& semnatura, std::string& eroare) {
    // Two files cannot change together: the new manifest waits flushed under its side name
    // while the signature changes, and a reader that finds the pair out of step tries it.
    const std::string caleManifest = CaleLocala(radacina, kNumeManifestPastrat);
    return ScrieLateralGolit(disc, caleManifest, text, eroare) &&
           ScrieFisierDurabil(disc, CaleLocala(radacina, kNumeSemnaturaPastrata), semnatura, eroare) &&
           PuneLateralul(disc, caleManifest, eroare);
}

bool DigestLansatorSemnat(Disc& disc, const std::string& radacina, const std::string& gazda,
                          const FunctieSemnatura& verifica, std::string& digest, std::string& eroare) {
    const std::string caleManifest = CaleLocala(radacina, kNumeManifestPastrat);
    const std::string caleSemnatura = CaleLocala(radacina, kNumeSemnaturaPastrata);
    std::string text, semnatura;
    if (!CitesteTot(disc, caleSemnatura, semnatura)) {
        eroare = "nu pot citi " + caleSemnatura;
        return false;
    }
    const bool citit = CitesteTot(disc, caleManifest, text);
    if (!citit || !verifica(text, semnatura)) {
        // A save cut between its renames: the signature is new, the manifest still waits beside.
        std::string asteptat;
        if (!CitesteTot(disc, caleManifest + ".tmp", asteptat) || !verifica(asteptat, semnatura)) {
            eroare = citit ? "semnatura manifestului pastrat nu se potriveste" : "nu pot citi " + caleManifest;
            return false;
        }
        text = std::move(asteptat);
    }
    Manifest manifest;
    if (!ParseazaManifest(text, "", manifest, eroare)) return false;
    const auto intrareLansator =
        std::find_if(manifest.fisiere.begin(), manifest.fisiere.end(),
                     [](const IntrareManifest& intrare) { return intrare.cale == kNumeLansator; });
    if (intrareLansator == manifest.fisiere.end()) {
        eroare = "manifestul pastrat nu numeste " + std::string(kNumeLansator);
        return false;
    }
    // Without the state there is no serial to hold it to: whoever removed the state file could
    // have planted an old manifest with it. The next run fetches the launcher again.
    StareLocala stare;
    if (!IncarcaStare(disc, radacina, stare)) {
        eroare = "manifestul pastrat nu poate fi comparat cu starea dosarului, care lipseste sau e deteriorata";
        return false;
    }
    const std::string refuz = TextDetaliu(RefuzulNumarului(manifest, Sha256Text(text), gazda, stare));
    if (!refuz.empty()) {
        eroare = "manifestul pastrat (numarul " + std::to_string(manifest.numar) + "): " + refuz;
        return false;
    }
    digest = LaLitereMici(intrareLansator->sha256);
    return true;
}

}  // namespace lansator
