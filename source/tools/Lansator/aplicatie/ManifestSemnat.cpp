#include "aplicatie/ManifestSemnat.h"

#include <filesystem>
#include <system_error>

#include "aplicatie/ConfigurareRulare.h"
#include "aplicatie/JurnalLansator.h"
#include "platforma/Semnatura.h"
#include "sincronizare/CaiLocale.h"
#include "sincronizare/ManifestPastrat.h"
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
    if (SemnatDeOCheieIncorporata(text, *semnatura)) return true;
    eroare = "semnatura manifestului nu se potriveste";
    return false;
}

bool SemnatDeOCheieIncorporata(const std::string& text, const std::string& semnatura) {
    lansator::Sha256 sha;
    sha.Actualizeaza(text.data(), text.size());
    return SemnaturaValida(configurareRulare.cheiPublice, sha.HexFinal(), semnatura);
}

void PastreazaManifestul(const std::string& dosar, const std::string& text, const std::string* semnatura) {
    std::string eroare;
    if (semnatura != nullptr && lansator::SalveazaManifestAcceptat(dosar, text, *semnatura, eroare)) return;
    if (semnatura != nullptr) Jurnal().Scrie("manifestul acceptat nu poate fi pastrat: " + eroare);
    for (const char* nume : {lansator::kNumeManifestPastrat, lansator::kNumeSemnaturaPastrata}) {
        std::error_code ignorata;
        std::filesystem::remove(lansator::CaleDinUtf8(lansator::CaleLocala(dosar, nume)), ignorata);
    }
}
