/*
 * Carries out the engine's disk operations by handing them to std::filesystem and the platform
 * functions, and adds the rules about links on top. Deschide and CreeazaDosare check the folders
 * on the way when the path lies under faraLegaturiSub_. For a file opened for writing, the
 * platform layer only reports what kind of link it met; the decision to remove the name, try again
 * or refuse is taken here, together with the log line and the errno the caller sees.
 */
#include "disc/Disc.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>

#include "disc/CaiLocale.h"
#include "disc/DiscSistem.h"

namespace lansator {
namespace {

// cale lies in radacina by its text (a path made by CaleLocala from it).
bool InRadacina(const std::string& radacina, const std::string& cale) {
    // The root itself does not count as lying inside, and an empty root contains nothing.
    return !radacina.empty() && cale.size() > radacina.size() && cale.compare(0, radacina.size(), radacina) == 0;
}

Fisier DeschideFaraLegaturi(Disc& disc, const std::string& cale, const char* mod, const std::string& radacina) {
    Legatura legatura = Legatura::Niciuna;
    Fisier fisier = DeschideFisierSistem(cale, mod, false, radacina, legatura);
    // Niciuna covers an ordinary failure as well as success: the empty stream goes back with the
    // errno of the failed open.
    if (legatura == Legatura::Niciuna) return fisier;
    IJurnal& jurnal = disc.Jurnal();
    // Its name, reached through that link, may be another file's.
    if (legatura == Legatura::PeDrum) {
        jurnal.Scrie("legatura pe drumul spre " + cale + ": nu scriu");
        // Set after the log call, so that nothing done while logging can replace it.
        errno = ELOOP;
        return Fisier();
    }
    // A planted link or second name would carry the writes into a file the launcher does not
    // own. Removing the name leaves that file as it was, where the system allows it.
    if (legatura == Legatura::Nestergibila) {
        jurnal.Scrie("legatura in locul fisierului " + cale + ": nu o pot sterge fara sa sterg tinta ei");
        errno = ELOOP;
        return Fisier();
    }
    std::error_code eroare;
    // Goes through the virtual Sterge, so a derived disk sees this removal too. The outcome is
    // read from eroare.
    disc.Sterge(cale, eroare);
    jurnal.Scrie("legatura in locul fisierului " + cale + ": " +
                 (eroare ? "nu pot sterge numele: " + eroare.message() : std::string("am sters numele")));
    if (eroare) {
        errno = ELOOP;
        return Fisier();
    }
    if (std::strcmp(mod, "r+b") == 0) {
        errno = ENOENT;
        return Fisier();
    }
    // The second try asks for a file that must not exist yet: on POSIX a name put back since the
    // removal makes it fail instead of being written to.
    fisier = DeschideFisierSistem(cale, mod, true, radacina, legatura);
    // A link met again is refused rather than removed a second time, so this cannot loop.
    if (legatura != Legatura::Niciuna) errno = ELOOP;
    return fisier;
}

}  // namespace

Fisier Disc::Deschide(const std::string& cale, const char* mod) {
    // A copy, because clearing it for a path outside the root switches off both the check below
    // and the one made on the opened file.
    std::string radacina = faraLegaturiSub_;
    if (!InRadacina(radacina, cale)) radacina.clear();
    // This comes before the open because "wb" and "ab" may create the file, which would already be
    // a write through the link. Only the parent is walked; the last name is judged by the open
    // itself. Reading with "rb" skips the walk.
    if (!radacina.empty() && std::strcmp(mod, "rb") != 0 &&
        !DrumFaraLegaturi(radacina, Utf8DinCale(CaleDinUtf8(cale).parent_path()))) {
        Jurnal().Scrie("legatura pe drumul spre " + cale + ": nu scriu");
        errno = ELOOP;
        return Fisier();
    }
    return DeschideFaraLegaturi(*this, cale, mod, radacina);
}

FapteFisier Disc::Fapte(const std::string& cale) { return CitesteFapteFisier(cale); }

bool Disc::Sterge(const std::string& cale, std::error_code& eroare) {
    // remove returns false without an error for a missing file, so success is judged by eroare and
    // not by its result.
    std::filesystem::remove(CaleDinUtf8(cale), eroare);
    return !eroare;
}

bool Disc::CreeazaDosare(const std::string& cale, std::error_code& eroare) {
    const std::string& radacina = faraLegaturiSub_;
    const bool verificat = InRadacina(radacina, cale);
    // Looked at before, so that no folder is made through a link, and after, for one put there
    // meanwhile; the files opened in them are checked again.
    if (verificat && !DrumFaraLegaturi(radacina, cale)) {
        Jurnal().Scrie("legatura pe drumul spre " + cale + ": nu creez dosarul");
        eroare = std::make_error_code(std::errc::too_many_symbolic_link_levels);
        return false;
    }
    std::filesystem::create_directories(CaleDinUtf8(cale), eroare);
    if (!eroare && verificat && !DrumFaraLegaturi(radacina, cale))
        eroare = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return !eroare;
}

bool Disc::GolesteCale(const std::string& cale, int& codSistem) { return GolesteFisierul(cale, codSistem); }

bool Disc::GolesteDeschis(std::FILE* fisier, const std::string&, int& codSistem) {
    // Cleared so that a stale value is not taken for the cause when fflush fails without setting
    // one; EIO is reported then.
    errno = 0;
    // The system flush covers only bytes that have left the stdio buffer, so this has to come
    // first.
    if (std::fflush(fisier) != 0) {
        codSistem = errno != 0 ? CauzaEsecului(errno) : EIO;
        return false;
    }
    return GolesteFisierulDeschis(fisier, codSistem);
}

bool Disc::MutaDurabil(const std::string& din, const std::string& in, std::error_code& eroare) {
    return MutaCuScriereDirecta(din, in, eroare);
}

// Unlike MutaDurabil, this does not flush the new name; a caller with many renames makes them
// durable together with GolesteNumele.
bool Disc::Redenumeste(const std::string& din, const std::string& in, std::error_code& eroare) {
    std::filesystem::rename(CaleDinUtf8(din), CaleDinUtf8(in), eroare);
    return !eroare;
}

bool Disc::RedenumesteDeschis(std::FILE* fisier, const std::string& din, const std::string& in,
                              std::error_code& eroare) {
    return RedenumesteFisierDeschis(fisier, din, in, eroare);
}

bool Disc::GolesteNumele(const std::vector<std::string>& cai, std::error_code& eroare) {
    std::set<std::string> dosare;
    for (const std::string& cale : cai) {
        const std::filesystem::path parinte = CaleDinUtf8(cale).parent_path();
        // "joc/a.bin" and "joc/b.bin" give one entry, "joc". A bare "a.bin" has no parent and
        // stands for the current folder.
        dosare.insert(parinte.empty() ? std::string(".") : Utf8DinCale(parinte));
    }
    // Stops at the first folder that fails, leaving the rest unflushed, so false says nothing
    // about which names are durable.
    for (const std::string& dosar : dosare)
        if (!GolesteDosarul(dosar, eroare)) return false;
    return true;
}

bool Disc::DoarCitire(const std::string& cale) { return DoarCitireSistem(cale); }

bool Disc::SeteazaDoarCitire(const std::string& cale, bool doarCitire) {
    return SeteazaDoarCitireSistem(cale, doarCitire);
}

ProbaInlocuire Disc::ProbeazaTinta(const std::string& cale) { return ProbeazaTintaSistem(cale); }

bool Disc::TinutaDeschisa(const std::string& cale) { return TintaTinutaDeschisa(cale); }

}  // namespace lansator
