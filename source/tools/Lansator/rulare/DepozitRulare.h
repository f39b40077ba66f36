#pragma once
// The content store's part of a run: when the accepted manifest names a store, the chunks of the
// planned entries are fetched before the transfers (PregatireDepozit.h) and the transfers' clients
// serve the entries it covers from them; a store that cannot be used leaves the per-file path.
#include <memory>
#include <string>
#include <vector>

#include "comun/ControlRulare.h"
#include "comun/Jurnal.h"
#include "depozit/PregatireDepozit.h"
#include "disc/Disc.h"
#include "sincronizare/Sincronizare.h"

namespace lansator {

class DepozitRulare {
public:
    // textManifest: the accepted manifest; a malformed store key is logged and ignored. The
    // cache files go through disc, which must outlive the object and its clients.
    DepozitRulare(Disc& disc, const std::string& textManifest, IJurnal& jurnal);
    // Removes the cache files.
    ~DepozitRulare();
    DepozitRulare(const DepozitRulare&) = delete;
    DepozitRulare& operator=(const DepozitRulare&) = delete;

    // Fetches the chunks of fisiere (or a patch, where stare records an old copy that is its
    // base) into cache files of dosar, under limitaViteza (bytes per second, 0: none), reporting
    // to laProgres (element "depozit", at most ten times a second) the bytes received on the wire
    // against those to come (the store's and the entries it leaves per file), with the installed
    // size beside;
    // false only when control was cancelled meanwhile. Without a store, or when it fails
    // (logged), the run goes on per file.
    bool Pregateste(IHttp& http, const std::string& urlBaza, const std::vector<IntrareManifest>& fisiere,
                    const std::string& dosar, const StareLocala& stare, long long limitaViteza,
                    const FunctieProgres& laProgres, ControlRulare& control, IJurnal& jurnal);

    // interior, or clients that serve the covered entries from the store's chunks.
    FunctieClientHttp Client(FunctieClientHttp interior);
    // laProgres, or, when the store serves entries, the transfers' progress as the bytes on the
    // wire, going on from the fetch's (no new start), with the installed size beside.
    FunctieProgres ProgresTransferuri(FunctieProgres laProgres);

private:
    Disc& disc_;
    bool areDepozit_ = false;
    ReferintaDepozit referinta_;
    std::vector<std::string> fisiereCache_;
    std::unique_ptr<DepozitPregatit> pregatit_;
    long long instalare_ = 0;  // installed bytes of the planned entries
};

}  // namespace lansator
