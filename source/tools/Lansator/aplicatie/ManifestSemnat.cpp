#include "aplicatie/ManifestSemnat.h"

#include "platforma/Semnatura.h"
#include "sincronizare/CaiLocale.h"
#include "sincronizare/Sha256.h"

namespace {

bool DeLaGazdaActualizariiPrinHttps(const ConfigurareRulare& configurare, const lansator::GazdaRezerva& raspuns) {
    return raspuns.https && !configurare.gazde.empty() &&
           lansator::EgalFaraMajuscule(raspuns.gazda, configurare.gazde.front().gazda);
}

}  // namespace

bool ManifestAcceptat(const ConfigurareRulare& configurare, const std::string& text, const std::string* semnatura,
                      const lansator::GazdaRezerva& raspuns, std::string& eroare) {
    if (semnatura == nullptr) {
        if (configurare.acceptaNesemnatHttps && DeLaGazdaActualizariiPrinHttps(configurare, raspuns)) return true;
        eroare = "manifest nesemnat";
        return false;
    }
    lansator::Sha256 sha;
    sha.Actualizeaza(text.data(), text.size());
    if (SemnaturaValida(configurare.cheiPublice, sha.HexFinal(), *semnatura)) return true;
    eroare = "semnatura manifestului nu se potriveste";
    return false;
}
