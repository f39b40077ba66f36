#pragma once
// Verification of the installed files and the download plan.
#include <cstdint>
#include <string>
#include <vector>

#include "comun/ControlRulare.h"
#include "disc/Disc.h"
#include "manifest/Manifest.h"
#include "stare/StareLocala.h"
#include "verificare/Progres.h"

namespace lansator {

struct Plan {
    std::vector<IntrareManifest> fisiere;  // sorted by OrdineDescarcare
    std::int64_t octetiTotal = 0;
    // How the installed files were checked, for the log: the quick check (a sample of sizes)
    // vouched for all of them; or one by one, dupaStare found up to date by their state record
    // (size, time, digest) and hashuite hashed.
    bool verificareRapida = false;
    std::int32_t dupaStare = 0;
    std::int32_t hashuite = 0;
    // Entries left out of fisiere because an earlier one fetches the same target (in any letter
    // case, as Windows folds it) with the same size and digest.
    std::int32_t repetate = 0;
};

// Entries of profile "comun" or profil, in manifest order.
std::vector<IntrareManifest> FiltreazaDupaProfil(const Manifest& manifest, const std::string& profil);

// The "pc" entries without the launcher's own executable (updated by the self-update).
std::vector<IntrareManifest> SelecteazaFisiere(const Manifest& manifest);

// Examines every selected entry on disk; records correct files it hashed in stare.fisiere. A
// target named by several entries with the same size and digest is planned once; entries that
// name it with other contents all stay in the plan, as the manifest gives them.
// Files are hashed on FireVerificare(PenalizareCautare::Necunoscuta, NucleeMasina()) threads.
Plan ConstruiestePlan(Disc& disc, const std::string& radacina, const std::vector<IntrareManifest>& selectie,
                      const Manifest& manifest, StareLocala& stare, bool permiteRapid, bool reparare,
                      const FunctieProgres& laProgres);
// The same on fire threads (1: all on the calling thread). Whatever fire, the plan, the state
// and the reports are those of one thread; no hashing thread reads while laProgres runs.
// control, when given, pauses the reading; once it is cancelled the check stops at the next
// block, stare keeps only the files fully hashed, and the plan is incomplete: not to be used.
Plan ConstruiestePlan(Disc& disc, const std::string& radacina, const std::vector<IntrareManifest>& selectie,
                      const Manifest& manifest, StareLocala& stare, bool permiteRapid, bool reparare,
                      const FunctieProgres& laProgres, unsigned fire, ControlRulare* control = nullptr);

// Whether the game folder's disk pays for seeks (a spinning disk); Necunoscuta when the system
// cannot say.
enum class PenalizareCautare { Necunoscuta, Da, Nu };

// Threads for hashing the installed files: one where the disk pays for seeks (parallel reads
// only make it seek), otherwise one per core, at most 16 (each holds a 1 MiB buffer).
unsigned FireVerificare(PenalizareCautare penalizare, unsigned nuclee);

// Existence and size only; any failure to query the file means false.
bool VerificaRapid(Disc& disc, const std::string& radacina, const IntrareManifest& intrare);

// prioritate, then octeti, then cale as unsigned bytes.
bool OrdineDescarcare(const IntrareManifest& a, const IntrareManifest& b);

}  // namespace lansator
