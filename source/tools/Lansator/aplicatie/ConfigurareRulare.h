#pragma once
// Where the runs fetch updates from, and whose signature a manifest must carry: a value each
// program's main builds from the build's deployment settings and lansator.ini, changes by its
// command line, and passes in.
#include <string>
#include <vector>

#include "sincronizare/Sincronizare.h"
#include "transport/GazdaRezerva.h"

struct ConfigurareRulare {
    std::string urlManifest;  // .../date/manifest.json
    std::string urlBaza;      // .../date, without a trailing "/"
    std::vector<lansator::GazdaRezerva> gazde;  // hosts tried in order when the transport fails
    // The publishers' public keys (130 hexadecimal characters each, 04 || X || Y): a manifest
    // signed by any of them is accepted; with none, only an allowed unsigned one.
    std::vector<std::string> cheiPublice;
    // An unsigned manifest is accepted when the first host of gazde answered over HTTPS.
    bool acceptaNesemnatHttps = false;
    // A longer manifest body is refused as unreadable.
    long long marimeMaximaManifest = 0;
    // Entries downloading at once, and their speed limit together in bytes per second (0: none):
    // lansator.ini's "transferuri_paralele" and "limita_viteza" (KiB/s), or the console's options.
    unsigned transferuri = 0;
    long long limitaViteza = 0;
};

// Built in: the update host (kActualizareHttps), then the fallback host over plain HTTP.
const std::vector<lansator::GazdaRezerva>& GazdeIncorporate();

// The build's settings, then the transfer settings of lansator.ini (CitesteSetariTransfer).
ConfigurareRulare ConfigurareaImplicita();

// Adds the keys of a null-terminated table to configurare.cheiPublice.
void AdaugaCheiPublice(ConfigurareRulare& configurare, const char* const* chei);

// Points the worker at another update folder (base URL without a trailing "/"): the manifest
// is base + "/manifest.json" and the host table becomes the URL's host, then rezerva when
// it is not empty (plain HTTP). False when the URL is not an http:// or https:// URL.
bool RedirectioneazaActualizarea(ConfigurareRulare& configurare, const std::string& urlBaza, const std::string& rezerva,
                                 std::string& eroare);
