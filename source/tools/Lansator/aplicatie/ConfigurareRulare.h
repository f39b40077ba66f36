#pragma once
// Where the synchronisation worker fetches updates from, and whose signature a new launcher
// must carry. Initialised from the build's deployment settings; only the console front end
// overrides the hosts, to reach a staging host.
#include <string>
#include <vector>

#include "http/WinHttpImpl.h"

struct ConfigurareRulare {
    std::string urlManifest;  // .../date/manifest.json
    std::string urlBaza;      // .../date, without a trailing "/"
    std::vector<lansator::GazdaRezerva> gazde;  // hosts tried in order when the transport fails
    // The publisher's public key that a new launcher must be signed with (130 hexadecimal
    // characters, 04 || X || Y); empty: self-update never keeps a new launcher.
    std::string cheieLansator;
};

extern ConfigurareRulare configurareRulare;

void InitializeazaConfigurareRulare();

// Points the worker at another update folder (base URL without a trailing "/"): the manifest
// is base + "/manifest.json" and the host table becomes the URL's host, then rezerva when
// it is not empty (plain HTTP). False when the URL is not an http:// or https:// URL.
bool RedirectioneazaActualizarea(const std::string& urlBaza, const std::string& rezerva, std::string& eroare);
