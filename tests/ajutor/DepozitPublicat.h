#pragma once
// A release written as the publisher's content store, for the tests of the launcher's side.
#include <map>
#include <string>

#include "depozit/ReferintaDepozit.h"

namespace lansator::teste {

// fisiere (path -> bytes) are written under dosarLucru and published into dosarDepozit (small
// chunks: 4 to 64 KiB, fast level), reusing the packs of anterior when given. servite gets every
// file of the store by its URL under urlBaza + "/depozit/". False with eroare when publishing fails.
bool PublicaDepozit(const std::map<std::string, std::string>& fisiere, const std::string& dosarLucru,
                    const std::string& dosarDepozit, const std::string& urlBaza, const ReferintaDepozit* anterior,
                    ReferintaDepozit& referinta, std::map<std::string, std::string>& servite, std::string& eroare);

}  // namespace lansator::teste
