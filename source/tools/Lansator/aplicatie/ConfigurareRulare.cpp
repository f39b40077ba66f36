/*
 * Builds the ConfigurareRulare a run works from: the build's constants first, then the transfer
 * settings read from the ini files. RedirectioneazaActualizarea can afterwards point a finished
 * value at another server, replacing its URLs and hosts but leaving its keys and limits.
 */
#include "aplicatie/ConfigurareRulare.h"

#include "ConfigurareLansator.h"
#include "aplicatie/Setari.h"

const std::vector<lansator::GazdaRezerva>& GazdeIncorporate() {
    static const std::vector<lansator::GazdaRezerva> gazde{{lansator::kGazdaActualizare, lansator::kActualizareHttps},
                                                           {lansator::kGazdaRezerva, false}};
    return gazde;
}

ConfigurareRulare ConfigurareaImplicita() {
    ConfigurareRulare configurare;
    configurare.urlManifest = lansator::kUrlManifest;
    configurare.urlBaza = lansator::kUrlBazaActualizare;
    configurare.gazde = GazdeIncorporate();
    AdaugaCheiPublice(configurare, lansator::kCheiPublice);
    configurare.acceptaNesemnatHttps = lansator::kAcceptaNesemnatHttps;
    configurare.marimeMaximaManifest = lansator::kMarimeMaximaManifest;
    const SetariTransfer setari = CitesteSetariTransfer({CaleIniLansator(), CaleIniUtilizator()});
    configurare.transferuri = setari.transferuri;
    // KiB/s to bytes per second: 512 becomes 524288, and 0 stays 0, no limit.
    configurare.limitaViteza = setari.limitaKiB * 1024;
    return configurare;
}

void AdaugaCheiPublice(ConfigurareRulare& configurare, const char* const* chei) {
    for (; *chei != nullptr; ++chei) configurare.cheiPublice.emplace_back(*chei);
}

bool RedirectioneazaActualizarea(ConfigurareRulare& configurare, const std::string& urlBaza, const std::string& rezerva,
                                 std::string& eroare) {
    // The scheme is matched in lower case only. With "gazda:8080/date//" after it, the host is
    // "gazda:8080" and the base ends in "/date".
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
    const std::string gazda = rest.substr(0, rest.find('/'));
    // A port with no host before it is refused too.
    if (gazda.empty() || gazda[0] == ':') {
        eroare = "URL invalid: " + urlBaza;
        return false;
    }
    std::string baza = urlBaza;
    while (!baza.empty() && baza.back() == '/') baza.pop_back();
    // Nothing in configurare changes before this point, so a refused URL leaves it as it was.
    configurare.urlBaza = baza;
    configurare.urlManifest = baza + "/manifest.json";
    configurare.gazde = {lansator::GazdaRezerva{gazda, https}};
    if (!rezerva.empty()) configurare.gazde.push_back(lansator::GazdaRezerva{rezerva, false});
    return true;
}
