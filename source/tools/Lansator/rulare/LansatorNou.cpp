/*
 * Replaces the launcher in two stages: a version that differs from the manifest's is downloaded
 * under a waiting name with its digest in a file beside it, and IaLoculLansatorului later moves it
 * into place. The order of the disk steps carries the guarantee: the digest is flushed before the
 * waiting file gets its name and is deleted after it. An interruption can thus leave a digest
 * without a launcher, but not the reverse.
 */
#include "rulare/LansatorNou.h"

#include <cstdio>
#include <system_error>

#include "comun/Text.h"
#include "disc/CaiLocale.h"
#include "disc/Disc.h"
#include "disc/Fisier.h"
#include "sha256/Sha256.h"

namespace lansator {
namespace {

std::string CitesteDigest(Disc& disc, const std::string& cale) {
    const Fisier fisier = disc.Deschide(cale, "rb");
    if (!fisier) return {};
    // Larger than the 64 hex digits of a SHA-256, so a file with extra bytes shows itself by its
    // length: 64 digits and a line end of two bytes read as 66 and are refused by
    // DigestInregistrat.
    char text[80] = {};
    const std::size_t citit = std::fread(text, 1, sizeof(text), fisier.get());
    return std::string(text, citit);
}

// Flushed before the new launcher takes its name: a .new always has its digest beside it.
bool ScrieDigest(Disc& disc, const std::string& cale, const std::string& digest, int& codSistem) {
    Fisier fisier = disc.Deschide(cale, "wb");
    if (!fisier) return false;
    const bool scris = std::fwrite(digest.data(), 1, digest.size(), fisier.get()) == digest.size();
    const bool golit = scris && disc.GolesteDeschis(fisier.get(), cale, codSistem);
    // The close stands first in the condition so that it runs even after a failed write, and its
    // own failure counts as well. release() hands the handle over, which prevents a second close.
    return std::fclose(fisier.release()) == 0 && golit;
}

void Sterge(Disc& disc, const std::string& cale) {
    std::error_code ignorat;
    disc.Sterge(cale, ignorat);
}

}  // namespace

const IntrareManifest* IntrareLansator(const Manifest& manifest) {
    for (const auto& intrare : manifest.fisiere)
        if (intrare.cale == kNumeLansator) return &intrare;
    return nullptr;
}

bool IaLoculLansatorului(Disc& disc, const std::string& caleNoua, const std::string& caleLansator,
                         std::error_code& eroare) {
    // On failure the digest is kept, so the waiting launcher can still be verified at a later
    // attempt.
    if (!disc.MutaDurabil(caleNoua, caleLansator, eroare)) return false;
    Sterge(disc, caleNoua + kSufixDigest);
    return true;
}

void StergeLansatorulNou(Disc& disc, const std::string& caleNoua) {
    Sterge(disc, caleNoua);
    // Durable before the digest goes: unrelated deletions may reach the disk in any order.
    std::error_code ignorat;
    disc.GolesteNumele({caleNoua}, ignorat);
    Sterge(disc, caleNoua + kSufixDigest);
}

void RenuntaLaLansatorulNouNenumit(Disc& disc, const Manifest& manifest, const std::string& dosar) {
    const std::string caleNoua = CaleLocala(dosar, kNumeLansatorNou);
    // A negative size is taken as no waiting launcher, so there is nothing to give up.
    if (disc.Fapte(caleNoua).marime < 0) return;
    const IntrareManifest* intrare = IntrareLansator(manifest);
    std::string digest;
    // The waiting launcher stays only if its content is what the manifest names now. No launcher
    // entry, a failed hash or another version all lead to its removal.
    if (intrare != nullptr && Sha256Fisier(disc, caleNoua, digest) && EgalFaraMajuscule(digest, intrare->sha256))
        return;
    StergeLansatorulNou(disc, caleNoua);
}

bool DigestInregistrat(Disc& disc, const std::string& caleNoua, const std::string& digest) {
    const std::string asteptat = CitesteDigest(disc, caleNoua + kSufixDigest);
    // The length test also refuses the empty text that CitesteDigest gives when the file cannot be
    // opened.
    return asteptat.size() == 64 && EgalFaraMajuscule(digest, asteptat);
}

bool LansatorNouVerificat(Disc& disc, const std::string& caleNoua) {
    std::string digest;
    // The content is hashed anew, so a file damaged since its download does not pass on its name
    // alone.
    return Sha256Fisier(disc, caleNoua, digest) && DigestInregistrat(disc, caleNoua, digest);
}

void PregatesteLansatorNou(Disc& disc, const Manifest& manifest, IHttp& http, const std::string& dosar,
                           const std::string& caleLansator, ControlRulare& control,
                           const std::function<void()>& laInceput, const FunctieAsteptare& asteapta, IJurnal& jurnal) {
    const IntrareManifest* intrare = IntrareLansator(manifest);
    if (intrare == nullptr || caleLansator.empty()) return;
    std::string digest;
    const auto continua = [&control] { return control.AsteaptaContinuarea(); };
    // A hash that fails or is stopped through continua ends the step just as an up-to-date
    // launcher does; laInceput is called only when the hashes differ.
    if (!Sha256Fisier(disc, caleLansator, digest, continua) || EgalFaraMajuscule(digest, intrare->sha256)) return;
    laInceput();
    // The same entry under the name it waits by: the side file is "Lansator.exe.new.tmp".
    IntrareManifest nou = *intrare;
    nou.cale = kNumeLansatorNou;
    const std::string caleNoua = CaleLocala(dosar, nou);
    const std::string caleDigest = caleNoua + kSufixDigest;
    // The short digest file is compared first, so the waiting launcher is hashed only when it
    // claims to be the wanted version.
    if (EgalFaraMajuscule(CitesteDigest(disc, caleDigest), intrare->sha256) && LansatorNouVerificat(disc, caleNoua))
        return;
    const FunctiePunere puneDeoparte = [&](const IntrareManifest&, const std::string& tinta,
                                           const std::string& lateral, Fisier deschis) {
        // The following steps work by path, so the open handle is given up first.
        deschis.reset();
        RezultatDescarcare rezultat;
        int codSistem = 0;
        std::error_code eroare;
        // The chain stops at the first failure: content flushed, digest written, then the rename.
        // The name thus appears only once both are on disk. The digest is stored in lower case,
        // though comparisons ignore case.
        if (!disc.GolesteCale(lateral, codSistem) ||
            !ScrieDigest(disc, caleDigest, LaLitereMici(intrare->sha256), codSistem) ||
            !disc.MutaDurabil(lateral, tinta, eroare)) {
            rezultat.cod = EroareDisc;
            rezultat.detaliu = DetaliuText("nu pot pune deoparte " + tinta);
            rezultat.codSistem = codSistem;
        }
        return rezultat;
    };
    const RezultatDescarcare rezultat = IncearcaDescarcarea(
        disc, http, nou, dosar, [](long long, long long) {}, asteapta, continua, puneDeoparte, jurnal);
    if (rezultat.cod == Reusit) {
        jurnal.Scrie("lansatorul: " + caleNoua + " asteapta urmatoarea pornire");
        return;
    }
    if (control.Anulat()) return;  // the side file stays for the next run
    jurnal.Scrie("lansatorul: descarcarea lui " + caleNoua + " a esuat: " + rezultat.Mesaj());
    // The digest may already have been written when the move failed. Without it, an older file
    // under the waiting name no longer passes LansatorNouVerificat.
    Sterge(disc, caleDigest);
}

}  // namespace lansator
