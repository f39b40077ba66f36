#include "rulare/DepozitRulare.h"

#include <system_error>
#include <utility>

#include "depozit/HttpDepozit.h"
#include "disc/CaiLocale.h"
#include "disc/Disc.h"

namespace lansator {

// In the game folder: the same volume as the side files, and no game path starts with a dot.
constexpr const char* kPrefixCache = ".lansator-depozit";

DepozitRulare::DepozitRulare(const std::string& textManifest, IJurnal& jurnal) {
    std::string eroare;
    areDepozit_ = CitesteReferintaDepozit(textManifest, referinta_, eroare);
    if (!areDepozit_ && !eroare.empty()) jurnal.Scrie("depozitul nu se foloseste: " + eroare);
}

DepozitRulare::~DepozitRulare() {
    for (const std::string& cale : fisiereCache_) {
        std::error_code ignorat;
        DiscCurent().Sterge(cale, ignorat);
    }
}

bool DepozitRulare::Pregateste(IHttp& http, const std::string& urlBaza, const std::vector<IntrareManifest>& fisiere,
                               const std::string& dosar, const StareLocala& stare, ControlRulare& control,
                               IJurnal& jurnal) {
    if (!areDepozit_ || fisiere.empty()) return true;
    auto pregatit = std::make_unique<DepozitPregatit>();
    std::string eroare;
    const bool reusit = PregatesteDepozit(http, urlBaza, referinta_, fisiere, CaleLocala(dosar, kPrefixCache),
                                          *pregatit, eroare, jurnal, FisiereLocale{dosar, &stare});
    fisiereCache_ = pregatit->fisiereCache;
    if (!reusit) {
        if (control.Anulat()) return false;
        jurnal.Scrie("depozitul nu se foloseste: " + eroare + "; fisierele se descarca unul cate unul");
        return true;
    }
    if (control.Anulat()) return false;
    if (!pregatit->dupaUrl.empty()) pregatit_ = std::move(pregatit);
    return true;
}

FunctieClientHttp DepozitRulare::Client(FunctieClientHttp interior) {
    if (!pregatit_) return interior;
    DepozitPregatit* pregatit = pregatit_.get();
    return [interior = std::move(interior), pregatit]() -> std::unique_ptr<IHttp> {
        std::unique_ptr<IHttp> client = interior();
        if (!client) return client;
        return std::make_unique<HttpDepozit>(std::move(client), *pregatit);
    };
}

}  // namespace lansator
