#pragma once
// Whether a fetched manifest may be used: it names every file the launcher writes and starts, and
// may come from whoever answers in the update host's place (the fallback is plain HTTP).
#include <string>

#include "transport/winhttp/WinHttpImpl.h"

// The signature beside the manifest: manifest URL + this suffix.
inline constexpr const char kSufixSemnaturaManifest[] = ".sig";

// True when text (the manifest's exact bytes) carries a signature by one of
// configurareRulare.cheiPublice, or comes unsigned from the update host itself over HTTPS while
// configurareRulare.acceptaNesemnatHttps allows it. semnatura: the served signature, null when
// none was served; raspuns: the host that answered the manifest request. On false, eroare is
// "manifest nesemnat" or "semnatura manifestului nu se potriveste".
bool ManifestAcceptat(const std::string& text, const std::string* semnatura, const lansator::GazdaRezerva& raspuns,
                      std::string& eroare);

// True when semnatura is a signature of text's bytes by one of configurareRulare.cheiPublice.
bool SemnatDeOCheieIncorporata(const std::string& text, const std::string& semnatura);

// Keeps the accepted manifest with its signature beside the state (SalveazaManifestAcceptat);
// without a signature (an unsigned manifest over HTTPS) removes the kept pair, so that no older
// manifest vouches for a launcher this one did not name.
void PastreazaManifestul(const std::string& dosar, const std::string& text, const std::string* semnatura);
