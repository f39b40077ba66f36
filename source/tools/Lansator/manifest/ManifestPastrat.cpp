#include "manifest/ManifestPastrat.h"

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

bool CitesteTot(const std::string& cale, std::string& text) {
    const Fisier fisier = DeschideFisier(cale, "rb");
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

bool SalveazaManifestAcceptat(const std::string& radacina, const std::string& text, const std::string& semnatura,
                              std::string& eroare) {
    return ScrieFisierDurabil(CaleLocala(radacina, kNumeSemnaturaPastrata), semnatura, eroare) &&
           ScrieFisierDurabil(CaleLocala(radacina, kNumeManifestPastrat), text, eroare);
}

bool DigestLansatorSemnat(const std::string& radacina, const std::string& gazda, const FunctieSemnatura& verifica,
                          std::string& digest, std::string& eroare) {
    const std::string caleManifest = CaleLocala(radacina, kNumeManifestPastrat);
    const std::string caleSemnatura = CaleLocala(radacina, kNumeSemnaturaPastrata);
    std::string text, semnatura;
    if (!CitesteTot(caleManifest, text)) {
        eroare = "nu pot citi " + caleManifest;
        return false;
    }
    if (!CitesteTot(caleSemnatura, semnatura)) {
        eroare = "nu pot citi " + caleSemnatura;
        return false;
    }
    if (!verifica(text, semnatura)) {
        eroare = "semnatura manifestului pastrat nu se potriveste";
        return false;
    }
    Manifest manifest;
    if (!ParseazaManifest(text, "", manifest, eroare)) return false;
    StareLocala stare;
    IncarcaStare(radacina, stare);
    const std::string refuz = RefuzulNumarului(manifest, Sha256Text(text), gazda, stare);
    if (!refuz.empty()) {
        eroare = "manifestul pastrat (numarul " + std::to_string(manifest.numar) + "): " + refuz;
        return false;
    }
    for (const IntrareManifest& intrare : manifest.fisiere) {
        if (intrare.cale == kNumeLansator) {
            digest = LaLitereMici(intrare.sha256);
            return true;
        }
    }
    eroare = "manifestul pastrat nu numeste " + std::string(kNumeLansator);
    return false;
}

}  // namespace lansator
