#pragma once
// Whether the disk can hold what a plan still has to download, checked before the first byte.
#include <string>

#include "disc/Disc.h"
#include "sincronizare/OptiuniSincronizare.h"
#include "verificare/Plan.h"

namespace lansator {

// The most the run takes from the volume at any moment, with a small margin for the file
// system's own needs: each entry's bytes not yet in its side file, less the bytes of the files
// the entries replace, which stay taken only while their replacements wait for the rename
// (rule and bound in SpatiuLiber.cpp). `transferuri` entries download at once.
long long OctetiNecesari(Disc& disc, const Plan& plan, const std::string& radacina, unsigned transferuri);

// The FunctieSpatiuLiber of the real disk: the volume's root name ("C:"), or the nearest
// existing folder where paths have none.
bool SpatiuLiberDisc(const std::string& radacina, long long& liberi, std::string& volum);

// False, with the message naming the volume and the bytes missing in eroare, when the volume
// has less free space than needed. A volume whose free space is unknown passes.
bool SpatiuSuficient(long long necesari, const std::string& radacina, const FunctieSpatiuLiber& spatiuLiber,
                     DetaliuEroare& eroare);

}  // namespace lansator
