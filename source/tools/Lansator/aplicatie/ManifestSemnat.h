#pragma once
// Whether a fetched manifest may be used: it names every file the launcher writes and starts, and
// may come from whoever answers in the update host's place (the fallback is plain HTTP).
#include <string>
#include <vector>

#include "aplicatie/ConfigurareRulare.h"
#include "comun/DetaliuEroare.h"
#include "transport/GazdaRezerva.h"

// True when text (the manifest's exact bytes) carries a signature by one of
// configurare.cheiPublice, or comes unsigned from the update host itself over HTTPS while
// configurare.acceptaNesemnatHttps allows it. semnatura: the served signature, null when
// none was served; raspuns: the host that answered the manifest request. On false, eroare is
// ManifestNesemnat or SemnaturaGresita.
bool ManifestAcceptat(const ConfigurareRulare& configurare, const std::string& text, const std::string* semnatura,
                      const lansator::GazdaRezerva& raspuns, lansator::DetaliuEroare& eroare);

// True when semnatura is a signature of text's bytes by one of chei.
bool SemnatDeOCheie(const std::vector<std::string>& chei, const std::string& text, const std::string& semnatura);
