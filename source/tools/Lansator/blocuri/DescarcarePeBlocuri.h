#pragma once
// Download of one entry that reuses an older copy of the file: when the entry names a block map
// (HartaBlocuri.h) and the target is on disk with other content, the map is fetched and checked,
// the old copy is cut into chunks, and the new file is assembled in order into the usual side
// file from the chunks found there and ranges of the entry's URL (AsamblareBlocuri.h). Without a
// map, without an old copy, with a map that fails its checks, or when too little would be reused,
// the file is downloaded whole; an assembled file that fails its digest is downloaded whole too.
#include <string>

#include "descarcare/Descarcare.h"

namespace lansator {

struct RaportBlocuri {
    bool asamblat = false;     // the file was built from the old copy and ranges
    long long refolositi = 0;  // bytes taken from the old copy (0 when not asamblat)
    long long cereri = 0;      // range requests made
    std::string motiv;         // why the file was downloaded whole, "" when no map was named
};

// As IncearcaDescarcarea with continua and puneInLoc (continua also governs cutting the old copy),
// except that laProgresFisier receives (bytes downloaded,
// bytes to download): for an assembled file the bytes fetched over the network, not the file's
// size. jurnal also gets the bytes reused by an assembled file, or why a file that names a map
// was downloaded whole.
RezultatDescarcare IncearcaDescarcareaPeBlocuri(Disc& disc, IHttp& http, const IntrareManifest& intrare,
                                                const std::string& radacina,
                                                const FunctieProgresFisier& laProgresFisier,
                                                const FunctieAsteptare& asteapta, const FunctieContinuare& continua,
                                                const FunctiePunere& puneInLoc, RaportBlocuri& raport,
                                                IJurnal& jurnal = JurnalNul());
// The same, placing the file with PuneInLoc into stare; the second overload sleeps for real.
RezultatDescarcare IncearcaDescarcareaPeBlocuri(Disc& disc, IHttp& http, const IntrareManifest& intrare,
                                                const std::string& radacina, StareLocala& stare,
                                                const FunctieProgresFisier& laProgresFisier, RaportBlocuri& raport,
                                                const FunctieAsteptare& asteapta);
RezultatDescarcare IncearcaDescarcareaPeBlocuri(Disc& disc, IHttp& http, const IntrareManifest& intrare,
                                                const std::string& radacina, StareLocala& stare,
                                                const FunctieProgresFisier& laProgresFisier, RaportBlocuri& raport);

}  // namespace lansator
