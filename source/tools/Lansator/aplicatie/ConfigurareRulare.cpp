/*
 * Fills the global configurareRulare, from which each run's request is later built.
 * InitializeazaConfigurareRulare writes the built-in values and the user's transfer settings;
 * RedirectioneazaActualizarea then replaces only the addresses and the host table. A redirection
 * therefore has to come after the initialisation, which would overwrite it.
 */
#include "aplicatie/ConfigurareRulare.h"

#include "ConfigurareLansator.h"
#include "aplicatie/Setari.h"

ConfigurareRulare configurareRulare;

const std::vector<lansator::GazdaRezerva>& GazdeIncorporate() {
    static const std::vector<lansator::GazdaRezerva> gazde{{lansator::kGazdaActualizare, lansator::kActualizareHttps},
                                                           {lansator::kGazdaRezerva, false}};
    return gazde;
}

void InitializeazaConfigurareRulare() {
    configurareRulare.urlManifest = lansator::kUrlManifest;
    configurareRulare.urlBaza = lansator::kUrlBazaActualizare;
    configurareRulare.gazde = GazdeIncorporate();
    // Emptied first, so that a second initialisation does not add the built-in keys twice.
    configurareRulare.cheiPublice.clear();
    AdaugaCheiPublice(lansator::kCheiPublice);
    configurareRulare.acceptaNesemnatHttps = lansator::kAcceptaNesemnatHttps;
    configurareRulare.marimeMaximaManifest = lansator::kMarimeMaximaManifest;
    const SetariTransfer setari = CitesteSetariTransfer({CaleIniLansator(), CaleIniUtilizator()});
    configurareRulare.transferuri = setari.transferuri;
    // KiB/s to bytes per second: 500 becomes 512000, and 0 stays 0, meaning no limit.
    configurareRulare.limitaViteza = setari.limitaKiB * 1024;
}

void AdaugaCheiPublice(const char* const* chei) {
    for (; *chei != nullptr; ++chei) configurareRulare.cheiPublice.emplace_back(*chei);
}

bool RedirectioneazaActualizarea(const std::string& urlBaza, const std::string& rezerva, std::string& eroare) {
    std::string rest;
    bool https = false;
    if (urlBaza.rfind("https://", 0) == 0) {
        https = true;
        rest = urlBaza.substr(8);
    } else if (urlBaza.rfind("http://", 0) == 0) {
        rest = urlBaza.substr(7);
    } else {
        eroare = "URL invalid: " + urlBaza;
        return false;
    }
    // Without a "/" find gives npos and the whole rest is the host. A port stays in it:
    // "test:8080/date" gives "test:8080".
    const std::string gazda = rest.substr(0, rest.find('/'));
    // Rejects an address with no host or with only a port; configurareRulare is still unchanged
    // here.
    if (gazda.empty() || gazda[0] == ':') {
        eroare = "URL invalid: " + urlBaza;
        return false;
    }
    std::string baza = urlBaza;
    while (!baza.empty() && baza.back() == '/') baza.pop_back();
    configurareRulare.urlBaza = baza;
    configurareRulare.urlManifest = baza + "/manifest.json";
    configurareRulare.gazde = {lansator::GazdaRezerva{gazda, https}};
    if (!rezerva.empty()) configurareRulare.gazde.push_back(lansator::GazdaRezerva{rezerva, false});
    return true;
}
