#pragma once
// The launcher replacing itself, the part a run does: a new launcher named by the signed
// manifest is fetched beside the running one as "Lansator.exe.new", to be swapped in at the
// next start.
#include <string>
#include <system_error>

#include "comun/ControlRulare.h"
#include "comun/Jurnal.h"
#include "descarcare/Descarcare.h"
#include "disc/Disc.h"
#include "manifest/Manifest.h"
#include "transport/IHttp.h"

namespace lansator {

inline constexpr const char kNumeLansator[] = "Lansator.exe";
inline constexpr const char kNumeLansatorNou[] = "Lansator.exe.new";
// Beside the new launcher: its digest, recorded before it takes its name.
inline constexpr const char kSufixDigest[] = ".sha256";

// The manifest's "Lansator.exe" entry; null when it names none.
const IntrareManifest* IntrareLansator(const Manifest& manifest);

// True when the waiting new launcher dosar/Lansator.exe.new has the digest recorded beside it.
bool LansatorNouVerificat(Disc& disc, const std::string& caleNoua);
// True when digest (hex) is the one recorded beside caleNoua.
bool DigestInregistrat(Disc& disc, const std::string& caleNoua, const std::string& digest);

// The start-up swap's changes, made through the Disc seam: the verified new launcher takes
// caleLansator's name with one durable rename, then its recorded digest goes.
bool IaLoculLansatorului(Disc& disc, const std::string& caleNoua, const std::string& caleLansator,
                         std::error_code& eroare);

// Deletes a waiting new launcher that will not run, then its digest: a .new never stands
// without the digest that vouches for it.
void StergeLansatorulNou(Disc& disc, const std::string& caleNoua);

// Deletes a waiting dosar/Lansator.exe.new that manifest does not name, before that manifest is
// kept: no crash may leave it beside a kept manifest that does not vouch for it.
void RenuntaLaLansatorulNouNenumit(Disc& disc, const Manifest& manifest, const std::string& dosar);

// Compares caleLansator with the manifest's entry and, when they differ, makes sure
// dosar/Lansator.exe.new holds that launcher: the engine's downloader fetches it into
// "Lansator.exe.new.tmp" (resumed, size and digest checked), its digest is recorded, and only
// then is it renamed durably. laInceput runs once a download is needed; asteapta makes the waits
// between attempts. Never fails visibly: the old launcher goes on; the log says why. Stops at
// its next block once control is cancelled, the side file kept for the next run.
void PregatesteLansatorNou(Disc& disc, const Manifest& manifest, IHttp& http, const std::string& dosar,
                           const std::string& caleLansator, ControlRulare& control,
                           const std::function<void()>& laInceput, const FunctieAsteptare& asteapta, IJurnal& jurnal);

}  // namespace lansator
