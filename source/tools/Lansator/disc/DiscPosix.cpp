/*
 * Gives the POSIX form of the disk functions: fsync for files and folders, renames by name, and an
 * open for writing that does not accept links. DeschideFisierSistem judges the descriptor it holds
 * rather than the name, so a name swapped after the open cannot change the answer, and it tells
 * the caller through legatura why it refused. DrumFaraLegaturi walks names instead and is meant
 * for use before anything is created. The read-only mark has no counterpart here, so its two
 * functions answer without touching the disk.
 */
#include "disc/DiscSistem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "disc/CaiLocale.h"

namespace lansator {
namespace {

bool GolesteDescriptor(int descriptor, int& codSistem) {
    if (fsync(descriptor) == 0) return true;
    codSistem = errno;
    return false;
}

}  // namespace

// A rename is durable once the folder that holds the name is.
bool GolesteDosarul(const std::string& dosar, std::error_code& eroare) {
    // O_DIRECTORY makes the open fail for anything but a folder; reading rights are enough for the
    // fsync.
    const int descriptor = open(dosar.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0) {
        eroare.assign(errno, std::generic_category());
        return false;
    }
    const int rezultat = fsync(descriptor);
    // Saved before close, which may overwrite errno.
    const int cod = errno;
    close(descriptor);
    if (rezultat == 0) return true;
    eroare.assign(cod, std::generic_category());
    return false;
}

bool GolesteFisierul(const std::string& cale, int& codSistem) {
    // Without O_CREAT a missing file fails with ENOENT instead of being made and flushed empty.
    const int descriptor = open(cale.c_str(), O_WRONLY);
    if (descriptor < 0) {
        codSistem = errno;
        return false;
    }
    const bool golit = GolesteDescriptor(descriptor, codSistem);
    close(descriptor);
    return golit;
}

// Bytes still in the stdio buffer are not covered; Disc::GolesteDeschis empties it first.
bool GolesteFisierulDeschis(std::FILE* fisier, int& codSistem) { return GolesteDescriptor(fileno(fisier), codSistem); }

// An open file keeps its inode through a rename.
bool RedenumesteFisierDeschis(std::FILE*, const std::string& din, const std::string& in, std::error_code& eroare) {
    std::filesystem::rename(CaleDinUtf8(din), CaleDinUtf8(in), eroare);
    return !eroare;
}

namespace {

// The part of cale under radacina, which CaleLocala joined to it.
std::filesystem::path SubRadacina(const std::string& radacina, const std::string& cale) {
    // For radacina "/joc" and cale "/joc/a/b" the cut leaves "/a/b", and relative_path turns it
    // into "a/b". With the slash kept, joining it to a root would discard that root.
    return std::filesystem::path(cale.substr(radacina.size())).relative_path();
}

// The real path of the open descriptor, as Linux's /proc tells it, against radacina's own.
bool DeschisSubRadacina(int descriptor, const std::string& radacina, const std::string& cale) {
    // The root may itself be reached through links, so it is resolved first, and only the part
    // below it must match as written. If "/joc" leads to "/mnt/joc", then "/joc/a/b" is expected
    // at "/mnt/joc/a/b"; were "a" a link to "/alt", the descriptor would show "/alt/b" and be
    // refused.
    char* reala = realpath(radacina.c_str(), nullptr);
    if (reala == nullptr) return false;
    const std::filesystem::path asteptata = (std::filesystem::path(reala) / SubRadacina(radacina, cale)).lexically_normal();
    std::free(reala);
    char legatura[PATH_MAX];
    const ssize_t lungime =
        readlink(("/proc/self/fd/" + std::to_string(descriptor)).c_str(), legatura, sizeof(legatura) - 1);
    // readlink adds no terminating zero, so the text is built from its length. A failed read, as
    // where /proc is not mounted, counts as outside the root.
    return lungime > 0 && std::filesystem::path(std::string(legatura, static_cast<std::size_t>(lungime))) == asteptata;
}

}  // namespace

bool DrumFaraLegaturi(const std::string& radacina, const std::string& cale) {
    if (cale.size() <= radacina.size()) return true;
    std::filesystem::path drum(radacina);
    for (const std::filesystem::path& parte : SubRadacina(radacina, cale)) {
        // Grows one part at a time, "a" and then "a/b", because lstat looks at the last part
        // itself but follows links in the parts before it.
        drum /= parte;
        struct stat fapte = {};
        // Below a part that does not exist there can be no link, so the walk ends well. Any other
        // error leaves the answer unknown and counts as a refusal.
        if (lstat(drum.c_str(), &fapte) != 0) return errno == ENOENT;
        if (S_ISLNK(fapte.st_mode)) return false;
    }
    return true;
}

Fisier DeschideFisierSistem(const std::string& cale, const char* mod, bool nou, const std::string& radacina,
                            Legatura& legatura) {
    legatura = Legatura::Niciuna;
    const bool adaugare = std::strcmp(mod, "ab") == 0;
    const bool trunchiere = std::strcmp(mod, "wb") == 0;
    // Modes other than the three for writing go to plain fopen, which follows links, and legatura
    // stays Niciuna.
    if (!adaugare && !trunchiere && std::strcmp(mod, "r+b") != 0) return Fisier(std::fopen(cale.c_str(), mod));
    // O_NOFOLLOW guards the last name only; links in the folders before it are caught by
    // DeschisSubRadacina.
    int indicatori = O_NOFOLLOW | O_CLOEXEC | (trunchiere ? O_WRONLY : adaugare ? O_WRONLY | O_APPEND : O_RDWR);
    if (adaugare || trunchiere) indicatori |= O_CREAT;
    // With O_EXCL the open fails with EEXIST when the name is taken, even by a link that leads
    // nowhere.
    if (nou) indicatori |= O_CREAT | O_EXCL;
    // No O_TRUNC: a second name of another file must be seen before its bytes are gone.
    const int descriptor = open(cale.c_str(), indicatori, 0666);
    if (descriptor < 0) {
        if (errno == ELOOP) legatura = Legatura::Stergibila;
        return Fisier();
    }
    struct stat fapte = {};
    if (fstat(descriptor, &fapte) != 0) {
        const int cod = errno;
        close(descriptor);
        errno = cod;
        return Fisier();
    }
    // unlink removes a symbolic link or one name of a file, never what it leads to.
    if (!S_ISREG(fapte.st_mode) || fapte.st_nlink != 1) {
        legatura = Legatura::Stergibila;
        close(descriptor);
        return Fisier();
    }
    if (!radacina.empty() && !DeschisSubRadacina(descriptor, radacina, cale)) {
        legatura = Legatura::PeDrum;
        close(descriptor);
        return Fisier();
    }
    // Emptied only after the checks above, so a refused file keeps its bytes.
    if (trunchiere && ftruncate(descriptor, 0) != 0) {
        const int cod = errno;
        close(descriptor);
        errno = cod;
        return Fisier();
    }
    // fdopen does not truncate, even for "wb". From here the stream owns the descriptor; only when
    // fdopen fails must it be closed by hand.
    std::FILE* fisier = fdopen(descriptor, mod);
    if (fisier == nullptr) {
        const int cod = errno;
        close(descriptor);
        errno = cod;
    }
    return Fisier(fisier);
}

bool MutaCuScriereDirecta(const std::string& din, const std::string& in, std::error_code& eroare) {
    std::filesystem::rename(CaleDinUtf8(din), CaleDinUtf8(in), eroare);
    const std::filesystem::path parinte = CaleDinUtf8(in).parent_path();
    // The folder is flushed only after a successful rename. False can therefore also mean that the
    // file is already in its new place but its name may not survive a crash.
    return !eroare && GolesteDosarul(parinte.empty() ? std::string(".") : Utf8DinCale(parinte), eroare);
}

}  // namespace lansator

namespace lansator {

bool DoarCitireSistem(const std::string&) { return false; }

bool SeteazaDoarCitireSistem(const std::string&, bool) { return true; }

// A running program refuses writing with ETXTBSY.
ProbaInlocuire ProbeazaTintaSistem(const std::string& cale) {
    ProbaInlocuire proba;
    // Opened without O_CREAT or O_TRUNC, so the probe neither makes the file nor changes its
    // bytes.
    const int descriptor = open(cale.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor >= 0) {
        close(descriptor);
    } else {
        // ETXTBSY is reported as EBUSY, the cause used for files in use; other codes pass
        // unchanged.
        proba.cauzaDeschiderii = errno == ETXTBSY ? EBUSY : errno;
    }
    return proba;
}

}  // namespace lansator
