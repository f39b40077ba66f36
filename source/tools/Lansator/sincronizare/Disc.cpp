/*
 * Carries out the launcher's disk operations behind the Disc class, mostly by passing them to the
 * system helpers or to std::filesystem with error codes. Opening a file has a path of its own: a
 * link found in the file's place is removed, logged and the open tried once more. Code reaches the
 * active Disc through DiscCurent, which a DiscInlocuit can redirect for its lifetime. The log for
 * links is a separate shared pointer that may be null.
 */
#include "sincronizare/Disc.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include "sincronizare/CaiLocale.h"
#include "sincronizare/DiscSistem.h"
#include "sincronizare/Fisier.h"

namespace lansator {
namespace {

Disc discSimplu;
// A plain pointer, unlike the atomic log below: swap it only while no other thread is calling
// DiscCurent.
Disc* discCurent = &discSimplu;
std::atomic<IJurnal*> jurnalLegaturi{nullptr};

}  // namespace

Fisier Disc::Deschide(const std::string& cale, const char* mod) {
    Legatura legatura = Legatura::Niciuna;
    Fisier fisier = DeschideFisierSistem(cale, mod, false, legatura);
    // Covers a plain failure too: the empty Fisier goes back with errno as the open left it.
    if (legatura == Legatura::Niciuna) return fisier;
    IJurnal* jurnal = jurnalLegaturi.load();
    // A planted link or second name would carry the writes into a file the launcher does not
    // own. Removing the name leaves that file as it was, where the system allows it.
    if (legatura == Legatura::Nestergibila) {
        if (jurnal != nullptr) jurnal->Scrie("legatura in locul fisierului " + cale + ": nu o pot sterge fara sa sterg tinta ei");
        // Set after the log call, which could change errno; callers read errno to learn why the
        // Fisier is empty.
        errno = ELOOP;
        return Fisier();
    }
    std::error_code eroare;
    Sterge(cale, eroare);
    if (jurnal != nullptr) {
        jurnal->Scrie("legatura in locul fisierului " + cale + ": " +
                      (eroare ? "nu pot sterge numele: " + eroare.message() : std::string("am sters numele")));
    }
    if (eroare) {
        errno = ELOOP;
        return Fisier();
    }
    // "r+b" needs an existing file and the name has just been removed, so the caller is told the
    // file is absent. Other modes go on to the second open.
    if (std::strcmp(mod, "r+b") == 0) {
        errno = ENOENT;
        return Fisier();
    }
    fisier = DeschideFisierSistem(cale, mod, true, legatura);
    // A link reported again is not removed a second time; the caller gets ELOOP, so the method
    // cannot loop.
    if (legatura != Legatura::Niciuna) errno = ELOOP;
    return fisier;
}

FapteFisier Disc::Fapte(const std::string& cale) { return FapteFisierSistem(cale); }

// A name that is already gone counts as success, because std::filesystem::remove sets no error for
// it. An empty folder would be removed as well.
bool Disc::Sterge(const std::string& cale, std::error_code& eroare) {
    std::filesystem::remove(CaleDinUtf8(cale), eroare);
    return !eroare;
}

bool Disc::CreeazaDosare(const std::string& cale, std::error_code& eroare) {
    std::filesystem::create_directories(CaleDinUtf8(cale), eroare);
    return !eroare;
}

bool Disc::GolesteCale(const std::string& cale, int& codSistem) { return GolesteFisierul(cale, codSistem); }

bool Disc::GolesteDeschis(std::FILE* fisier, const std::string&, int& codSistem) {
    // Cleared first so that an old errno is not taken for the cause; if fflush fails without
    // setting one, EIO is reported.
    errno = 0;
    // Bytes still in the stdio buffer are unknown to the system, so they must be handed over
    // before the system flush below can cover them.
    if (std::fflush(fisier) != 0) {
        codSistem = errno != 0 ? CauzaEsecului(errno) : EIO;
        return false;
    }
    return GolesteFisierulDeschis(fisier, codSistem);
}

bool Disc::MutaDurabil(const std::string& din, const std::string& in, std::error_code& eroare) {
    return MutaCuScriereDirecta(din, in, eroare);
}

bool Disc::Redenumeste(const std::string& din, const std::string& in, std::error_code& eroare) {
    std::filesystem::rename(CaleDinUtf8(din), CaleDinUtf8(in), eroare);
    return !eroare;
}

bool Disc::RedenumesteDeschis(std::FILE* fisier, const std::string& din, const std::string& in,
                              std::error_code& eroare) {
    return RedenumesteFisierDeschis(fisier, din, in, eroare);
}

// Handles each parent folder once, however many names it holds: "a/x", "a/y" and "z" lead to two
// calls, for "a" and ".". The first failure ends the loop and leaves its cause in eroare; an empty
// list succeeds.
bool Disc::GolesteNumele(const std::vector<std::string>& cai, std::error_code& eroare) {
    std::set<std::string> dosare;
    for (const std::string& cale : cai) {
        const std::filesystem::path parinte = CaleDinUtf8(cale).parent_path();
        dosare.insert(parinte.empty() ? std::string(".") : Utf8DinCale(parinte));
    }
    for (const std::string& dosar : dosare)
        if (!GolesteDosarul(dosar, eroare)) return false;
    return true;
}

bool Disc::DoarCitire(const std::string& cale) { return DoarCitireSistem(cale); }

bool Disc::SeteazaDoarCitire(const std::string& cale, bool doarCitire) {
    return SeteazaDoarCitireSistem(cale, doarCitire);
}

ProbaInlocuire Disc::ProbeazaTinta(const std::string& cale) { return ProbeazaTintaSistem(cale); }

// Only the pointer is kept: the log must outlive its use here, or be replaced with null first.
// With null, Deschide logs nothing and JurnalDisc falls back to JurnalNul.
void JurnalizeazaLegaturileIn(IJurnal* jurnal) { jurnalLegaturi.store(jurnal); }

IJurnal& JurnalDisc() {
    IJurnal* jurnal = jurnalLegaturi.load();
    return jurnal != nullptr ? *jurnal : JurnalNul();
}

Disc& DiscCurent() { return *discCurent; }

// Remembers the Disc it displaces, so nested replacements must end in reverse order, as scopes do.
// The given disc must outlive this object.
DiscInlocuit::DiscInlocuit(Disc& disc) : anterior_(discCurent) { discCurent = &disc; }

DiscInlocuit::~DiscInlocuit() { discCurent = anterior_; }

}  // namespace lansator
