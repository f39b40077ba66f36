#include "verificare/Plan.h"

#include <algorithm>
#include <functional>
#include <set>
#include <system_error>
#include <tuple>
#include <unordered_set>

#include "comun/NumeWindows.h"
#include "disc/CaiLocale.h"
#include "sha256/Sha256.h"
#include "verificare/HashuireParalela.h"

namespace lansator {
namespace {

constexpr const char* kPoliticaInstalare = "instalare";
constexpr std::size_t kPragEsantionare = 64;
constexpr std::size_t kEsantioane = 32;
// Each report stops the pool: often enough for the player, seldom enough to cost nothing.
constexpr std::size_t kPerioadaProgres = 256;
constexpr std::int64_t kOctetiProgres = 16LL << 20;
constexpr std::size_t kCoadaMaxima = 64;
constexpr std::int64_t kOctetiDevreme = 8LL << 20;  // repair queues files this large first
constexpr unsigned kFireMaxime = 16;

bool EsteInstalare(const IntrareManifest& intrare) {
    return intrare.politica == kPoliticaInstalare;
}

// A failed query (absence, denied access, ...) counts as "no regular file".
bool EsteFisierObisnuit(Disc& disc, const std::string& cale) { return disc.Fapte(cale).marime >= 0; }

bool PoateVerificaRapid(const Manifest& manifest, const StareLocala& stare, bool permiteRapid,
                        bool reparare) {
    // A higher serial is a new release even where the operator kept the version's name.
    return permiteRapid && !reparare && stare.complet && !manifest.versiune.empty() &&
           manifest.versiune == stare.versiune && manifest.numar <= stare.numarComplet;
}

// The sampled entries (all up to 63, otherwise every N/32-th) and then the largest one.
bool EsantionulEsteLaZi(Disc& disc, const std::string& radacina, const std::vector<IntrareManifest>& selectie) {
    const std::size_t n = selectie.size();
    const std::size_t pas = n < kPragEsantionare ? 1 : n / kEsantioane;
    for (std::size_t i = 0; i < n; i += pas) {
        if (!VerificaRapid(disc, radacina, selectie[i])) return false;
    }
    const auto celMaiMare = std::max_element(
        selectie.begin(), selectie.end(),
        [](const IntrareManifest& a, const IntrareManifest& b) { return a.octeti < b.octeti; });
    return VerificaRapid(disc, radacina, *celMaiMare);
}

// The first entry, every kPerioadaProgres-th, the last, and any entry after kOctetiProgres or
// more of entries since the last report.
bool EstePunctDeRaport(std::size_t pozitie, std::size_t total, std::int64_t octetiDeLaRaport) {
    return pozitie == 1 || pozitie % kPerioadaProgres == 0 || pozitie == total || octetiDeLaRaport >= kOctetiProgres;
}

void RaporteazaVerificarea(const FunctieProgres& laProgres, const IntrareManifest& intrare,
                           std::size_t pozitie, std::size_t total) {
    Progres progres;
    progres.faza = FazaProgres::Verificare;
    progres.element = intrare.cale;
    progres.fisierCurent = static_cast<std::int32_t>(pozitie);
    progres.fisiereTotal = static_cast<std::int32_t>(total);
    laProgres(progres);
}

bool InregistrareaPotriveste(const StareLocala& stare, const IntrareManifest& intrare,
                             std::int64_t marime, std::int64_t timp) {
    const auto gasita = stare.fisiere.find(intrare.cale);
    return gasita != stare.fisiere.end() && gasita->second.octeti == marime &&
           gasita->second.mtime == timp && EgalFaraMajuscule(gasita->second.sha256, intrare.sha256);
}

// What the check found for one entry.
struct Examinare {
    bool laZi = false;
    bool dupaStare = false;  // up to date by its state record, not hashed
    bool calculat = false;   // its digest was computed
    bool hashuit = false;    // up to date by its digest: the state records it
    std::int64_t marime = -1;
    std::int64_t timp = -1;
};

// One entry, from one status query and, where needed, its digest.
Examinare Examineaza(Disc& disc, const std::string& cale, const IntrareManifest& intrare, const StareLocala& stare,
                     bool reparare, const std::function<bool()>& continua) {
    Examinare examinare;
    if (EsteInstalare(intrare)) {
        examinare.laZi = EsteFisierObisnuit(disc, cale);
        return examinare;
    }
    const FapteFisier fapte = disc.Fapte(cale);
    if (fapte.marime != intrare.octeti) return examinare;
    if (!reparare && InregistrareaPotriveste(stare, intrare, fapte.marime, fapte.timp)) {
        examinare.laZi = true;
        examinare.dupaStare = true;
        return examinare;
    }
    std::string calculat;
    examinare.calculat = true;
    if (!Sha256Fisier(disc, cale, calculat, continua) || !EgalFaraMajuscule(calculat, intrare.sha256)) return examinare;
    examinare.laZi = true;
    examinare.hashuit = true;
    examinare.marime = fapte.marime;
    examinare.timp = fapte.timp;
    return examinare;
}

// The full check. Each entry is handed to the pool after its report and examined there, the
// largest first; the reports run at most kCoadaMaxima entries ahead of the examination, so
// that they keep pace with it. The state is read by the pool and written only by the calling
// thread once the pool is idle.
class VerificareCompleta {
public:
    VerificareCompleta(Disc& disc, const std::string& radacina, const std::vector<IntrareManifest>& selectie,
                       StareLocala& stare, bool reparare, unsigned fire, ControlRulare* control)
        : disc_(disc),
          radacina_(radacina),
          selectie_(selectie),
          stare_(stare),
          reparare_(reparare),
          examinari_(selectie.size()),
          control_(control),
          hashuire_(
              fire <= 1 ? 0 : static_cast<unsigned>(std::min<std::size_t>(fire, selectie.size())),
              [this](HashuireParalela& hashuire, std::size_t i) { Verifica(hashuire, i); }, control) {}

    Plan Ruleaza(const FunctieProgres& laProgres) {
        const std::size_t n = selectie_.size();
        // Repair hashes every file: the largest are queued before all the others, so that no
        // large file listed late is left to one thread at the end.
        std::vector<bool> devreme(n, false);
        if (reparare_ && hashuire_.Fire() > 1) {
            for (const std::size_t i : CeleMaiMari()) {
                devreme[i] = true;
                hashuire_.Adauga(i, selectie_[i].octeti);
            }
        }
        std::int64_t octetiDeLaRaport = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (control_ != nullptr && control_->Anulat()) break;
            const IntrareManifest& intrare = selectie_[i];
            if (laProgres && EstePunctDeRaport(i + 1, n, octetiDeLaRaport)) {
                // A paused player waits here; the pool waits with the report.
                const HashuireParalela::Oprire oprire(hashuire_);
                RaporteazaVerificarea(laProgres, intrare, i + 1, n);
                octetiDeLaRaport = 0;
            }
            octetiDeLaRaport += std::max<std::int64_t>(intrare.octeti, 0);
            if (!reparare_ && !caiPredate_.insert(intrare.cale).second) {
                // A path listed twice: its earlier entry's record comes first, as on one thread.
                hashuire_.AsteaptaTerminarea();
                Inregistreaza(i);
            }
            if (devreme[i]) continue;
            hashuire_.Adauga(i, intrare.octeti);
            hashuire_.LimiteazaCoada(kCoadaMaxima);
        }
        hashuire_.AsteaptaTerminarea();
        Inregistreaza(n);
        Plan plan;
        for (std::size_t i = 0; i < n; ++i) {
            const Examinare& examinare = examinari_[i];
            if (!examinare.laZi) plan.fisiere.push_back(selectie_[i]);
            plan.dupaStare += examinare.dupaStare ? 1 : 0;
            plan.hashuite += examinare.calculat ? 1 : 0;
        }
        return plan;
    }

private:
    // The entries of at least kOctetiDevreme bytes, at most kCoadaMaxima of them, the largest.
    std::vector<std::size_t> CeleMaiMari() const {
        std::vector<std::size_t> mari;
        for (std::size_t i = 0; i < selectie_.size(); ++i)
            if (selectie_[i].octeti >= kOctetiDevreme) mari.push_back(i);
        const auto maiMare = [this](std::size_t a, std::size_t b) { return selectie_[a].octeti > selectie_[b].octeti; };
        if (mari.size() > kCoadaMaxima) {
            std::nth_element(mari.begin(), mari.begin() + kCoadaMaxima, mari.end(), maiMare);
            mari.resize(kCoadaMaxima);
        }
        return mari;
    }

    void Verifica(HashuireParalela& hashuire, std::size_t i) {
        const IntrareManifest& intrare = selectie_[i];
        examinari_[i] = Examineaza(disc_, CaleLocala(radacina_, intrare), intrare, stare_, reparare_,
                                   [&hashuire] { return hashuire.PoateContinua(); });
    }

    // Records the files hashed and found correct among the entries before pana, in order.
    void Inregistreaza(std::size_t pana) {
        for (; inregistrate_ < pana; ++inregistrate_) {
            const Examinare& examinare = examinari_[inregistrate_];
            if (!examinare.hashuit) continue;
            const IntrareManifest& intrare = selectie_[inregistrate_];
            stare_.fisiere[intrare.cale] =
                IntrareStare{LaLitereMici(intrare.sha256), examinare.marime, examinare.timp};
        }
    }

    Disc& disc_;
    const std::string& radacina_;
    const std::vector<IntrareManifest>& selectie_;
    StareLocala& stare_;
    const bool reparare_;
    std::vector<Examinare> examinari_;
    std::size_t inregistrate_ = 0;
    std::unordered_set<std::string> caiPredate_;
    ControlRulare* const control_;
    HashuireParalela hashuire_;  // last: its threads are joined before the rest goes
};

// Keeps the first of the entries that bring the same bytes to one target: a second download
// would only fetch them again, and a kill between the two could leave its side file behind.
std::int32_t ScoateRepetatele(std::vector<IntrareManifest>& fisiere) {
    std::set<std::tuple<std::string, std::string, std::int64_t>> vazute;
    const auto repetata = [&vazute](const IntrareManifest& intrare) {
        return !vazute.emplace(CheieNumeWindows(intrare.cale), LaLitereMici(intrare.sha256), intrare.octeti).second;
    };
    const auto sfarsit = std::remove_if(fisiere.begin(), fisiere.end(), repetata);
    const auto scoase = static_cast<std::int32_t>(fisiere.end() - sfarsit);
    fisiere.erase(sfarsit, fisiere.end());
    return scoase;
}

}  // namespace

std::vector<IntrareManifest> FiltreazaDupaProfil(const Manifest& manifest, const std::string& profil) {
    std::vector<IntrareManifest> rezultat;
    for (const IntrareManifest& intrare : manifest.fisiere) {
        if (intrare.profil == "comun" || intrare.profil == profil) rezultat.push_back(intrare);
    }
    return rezultat;
}

std::vector<IntrareManifest> SelecteazaFisiere(const Manifest& manifest) {
    std::vector<IntrareManifest> selectie = FiltreazaDupaProfil(manifest, "pc");
    selectie.erase(std::remove_if(selectie.begin(), selectie.end(),
                                  [](const IntrareManifest& intrare) {
                                      return LaLitereMici(intrare.cale) == "lansator.exe";
                                  }),
                   selectie.end());
    return selectie;
}

Plan ConstruiestePlan(Disc& disc, const std::string& radacina, const std::vector<IntrareManifest>& selectie,
                      const Manifest& manifest, StareLocala& stare, bool permiteRapid, bool reparare,
                      const FunctieProgres& laProgres) {
    return ConstruiestePlan(disc, radacina, selectie, manifest, stare, permiteRapid, reparare, laProgres,
                            FireVerificare(PenalizareCautare::Necunoscuta, NucleeMasina()));
}

Plan ConstruiestePlan(Disc& disc, const std::string& radacina, const std::vector<IntrareManifest>& selectie,
                      const Manifest& manifest, StareLocala& stare, bool permiteRapid, bool reparare,
                      const FunctieProgres& laProgres, unsigned fire, ControlRulare* control) {
    Plan plan;
    const std::size_t n = selectie.size();
    if (PoateVerificaRapid(manifest, stare, permiteRapid, reparare) &&
        (n == 0 || EsantionulEsteLaZi(disc, radacina, selectie))) {
        plan.verificareRapida = true;
        return plan;
    }
    plan = VerificareCompleta(disc, radacina, selectie, stare, reparare, fire, control).Ruleaza(laProgres);
    std::sort(plan.fisiere.begin(), plan.fisiere.end(), OrdineDescarcare);
    plan.repetate = ScoateRepetatele(plan.fisiere);
    for (const IntrareManifest& intrare : plan.fisiere) plan.octetiTotal += intrare.octeti;
    return plan;
}

bool VerificaRapid(Disc& disc, const std::string& radacina, const IntrareManifest& intrare) {
    const std::string cale = CaleLocala(radacina, intrare);
    if (EsteInstalare(intrare)) return EsteFisierObisnuit(disc, cale);
    const std::int64_t marime = disc.Fapte(cale).marime;
    return marime >= 0 && marime == intrare.octeti;
}

unsigned FireVerificare(PenalizareCautare penalizare, unsigned nuclee) {
    if (penalizare == PenalizareCautare::Da) return 1;
    return std::clamp(nuclee, 1u, kFireMaxime);
}

bool OrdineDescarcare(const IntrareManifest& a, const IntrareManifest& b) {
    if (a.prioritate != b.prioritate) return a.prioritate < b.prioritate;
    if (a.octeti != b.octeti) return a.octeti < b.octeti;
    // std::string compares through char_traits<char>, which orders bytes as unsigned char.
    return a.cale < b.cale;
}

}  // namespace lansator
