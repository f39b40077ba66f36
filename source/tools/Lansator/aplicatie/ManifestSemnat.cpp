#include "aplicatie/ManifestSemnat.h"

#include "aplicatie/ConfigurareRulare.h"
#include "platforma/Semnatura.h"
#include "sincronizare/CaiLocale.h"
#include "sincronizare/Sha256.h"

namespace {

bool DeLaGazdaActualizariiPrinHttps(const lansator::GazdaRezerva& raspuns) {
    return raspuns.https && !configurareRulare.gazde.empty() &&
           lansator::EgalFaraMajuscule(raspuns.gazda, configurareRulare.gazde.front().gazda);
}

}  // namespace

bool ManifestAcceptat(const std::string& text, const std::string* semnatura, const lansator::GazdaRezerva& raspuns,
                      std::string& eroare) {
    if (semnatura == nullptr) {
        if (configurareRulare.acceptaNesemnatHttps && DeLaGazdaActualizariiPrinHttps(raspuns)) return true;
        eroare = "manifest nesemnat";
        return false;
    }
    lansator::Sha256 sha;
    sha.Actualizeaza(text.data(), text.size());
    if (SemnaturaValida(configurareRulare.cheiPublice, sha.HexFinal(), *semnatura)) return true;
    eroare = "semnatura manifestului nu se potriveste";
    return false;
}
