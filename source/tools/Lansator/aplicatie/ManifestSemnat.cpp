/*
 * Decides whether a manifest is accepted, by its signature or, when none was served, by the host
 * that answered. A served signature settles the matter: a wrong one is refused even from the
 * update host over HTTPS.
 */
#include "aplicatie/ManifestSemnat.h"

#include "disc/CaiLocale.h"
#include "platforma/Semnatura.h"
#include "sha256/Sha256.h"

namespace {

// The first entry of gazde counts as the update host; the empty check must precede front(), which
// needs an element.
bool DeLaGazdaActualizariiPrinHttps(const ConfigurareRulare& configurare, const lansator::GazdaRezerva& raspuns) {
    return raspuns.https && !configurare.gazde.empty() &&
           lansator::EgalFaraMajuscule(raspuns.gazda, configurare.gazde.front().gazda);
}

}  // namespace

bool ManifestAcceptat(const ConfigurareRulare& configurare, const std::string& text, const std::string* semnatura,
                      const lansator::GazdaRezerva& raspuns, lansator::DetaliuEroare& eroare) {
    if (semnatura == nullptr) {
        if (configurare.acceptaNesemnatHttps && DeLaGazdaActualizariiPrinHttps(configurare, raspuns)) return true;
        eroare = lansator::Detaliu(lansator::CodDetaliu::ManifestNesemnat);
        return false;
    }
    if (SemnatDeOCheie(configurare.cheiPublice, text, *semnatura)) return true;
    eroare = lansator::Detaliu(lansator::CodDetaliu::SemnaturaGresita);
    return false;
}

// The signature is checked against the SHA-256 of text, so even a changed line ending makes it
// fail.
bool SemnatDeOCheie(const std::vector<std::string>& chei, const std::string& text, const std::string& semnatura) {
    return SemnaturaValida(chei, lansator::Sha256Text(text), semnatura);
}
