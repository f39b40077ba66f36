/*
 * Does the file work of the disc layer through Win32, taking UTF-8 paths. DeschideFisierSistem
 * opens a handle, checks what it reached and only then wraps it in a C stream;
 * RedenumesteFisierDeschis and GolesteFisierulDeschis later take the handle back out of that
 * stream. Failures come out as errno-style causes from CauzaDinCodWindows or as raw Windows codes
 * in an error_code. Either way GetLastError has to be read before another system call replaces it.
 */
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "disc/CaiLocale.h"
#include "disc/CauzaWindows.h"
#include "disc/DiscSistem.h"
#include "platforma/Legaturi.h"
#include "platforma/ManerWindows.h"
#include "platforma/ProgrameDetinatoare.h"

namespace lansator {
namespace {

struct InchideManer {
    void operator()(void* maner) const noexcept { CloseHandle(maner); }
};
using Maner = std::unique_ptr<void, InchideManer>;

// codSistem is written only on failure; after success it keeps the caller's value.
bool GolesteManer(HANDLE maner, int& codSistem) {
    if (FlushFileBuffers(maner)) return true;
    codSistem = CauzaDinCodWindows(GetLastError());
    return false;
}
}  // namespace

// Files opened for writing can be renamed through the handle that wrote them (DELETE access),
// and by name while it is open (FILE_SHARE_DELETE). Where DELETE is refused they are opened
// without it. A reparse point is opened itself, not followed, and the handle is checked before
// a byte is truncated or written.
namespace {

// errno as the C library would leave it after a failed open, its _doserrno (which CauzaEsecului
// reads) included.
void EsecDeschidere(DWORD cod) {
    _doserrno = cod;
    errno = CauzaDinCodWindows(cod);
}

// The part of cale under radacina, which CaleLocala joined to it, with Windows separators.
std::wstring SubRadacina(const std::string& radacina, const std::string& cale) {
    // The cut is made on the UTF-8 text because radacina.size() counts bytes, not wide characters.
    // cale must be at least as long as radacina, or substr throws. With "D:/joc" and
    // "D:/joc/a/b.txt" the rest is "/a/b.txt", which ends as "a\b.txt".
    std::wstring parte = CaleDinUtf8(cale.substr(radacina.size())).wstring();
    for (wchar_t& c : parte)
        if (c == L'/') c = L'\\';
    const std::wstring::size_type inceput = parte.find_first_not_of(L'\\');
    return inceput == std::wstring::npos ? std::wstring() : parte.substr(inceput);
}

// The root is resolved by the system, so it may itself be reached through a link. The part below
// it is appended as written, so a link there makes the two paths differ. Case is ignored, and a
// path that cannot be resolved counts as a mismatch.
bool DeschisSubRadacina(HANDLE maner, const std::string& radacina, const std::string& cale) {
    const std::wstring finala = CaleFinala(maner);
    const std::wstring dosar = CaleFinala(CaleDinUtf8(radacina).wstring());
    if (finala.empty() || dosar.empty()) return false;
    const std::wstring asteptata = dosar + L"\\" + SubRadacina(radacina, cale);
    return CompareStringOrdinal(finala.c_str(), static_cast<int>(finala.size()), asteptata.c_str(),
                                static_cast<int>(asteptata.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

// Checks the parts below radacina one at a time, from the top down: for "a\b.txt" first "a", then
// "a\b.txt". The root itself is not checked.
bool DrumFaraLegaturi(const std::string& radacina, const std::string& cale) {
    if (cale.size() <= radacina.size()) return true;
    const std::wstring parte = SubRadacina(radacina, cale);
    std::wstring drum = CaleDinUtf8(radacina).wstring();
    for (std::wstring::size_type inceput = 0; inceput < parte.size();) {
        // For the last part find returns npos, the largest value, so min picks the end of the
        // text; the next start lies past it and ends the loop.
        const std::wstring::size_type sfarsit = std::min(parte.find(L'\\', inceput), parte.size());
        drum += L"\\" + parte.substr(inceput, sfarsit - inceput);
        inceput = sfarsit + 1;
        const DWORD atribute = GetFileAttributesW(drum.c_str());
        // A part whose attributes cannot be read, such as one not created yet, ends the walk with
        // no link found.
        if (atribute == INVALID_FILE_ATTRIBUTES) return true;
        if ((atribute & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return false;
    }
    return true;
}

Fisier DeschideFisierSistem(const std::string& cale, const char* mod, bool nou, const std::string& radacina,
                            Legatura& legatura) {
    legatura = Legatura::Niciuna;
    const std::wstring lata = CaleDinUtf8(cale).wstring();
    const bool adaugare = std::strcmp(mod, "ab") == 0;
    const bool trunchiere = std::strcmp(mod, "wb") == 0;
    const std::wstring modLat(mod, mod + std::strlen(mod));
    // Other modes, plain reading among them, go straight to the C library without link checks, and
    // legatura stays Niciuna.
    if (!adaugare && !trunchiere && std::strcmp(mod, "r+b") != 0) return Fisier(_wfopen(lata.c_str(), modLat.c_str()));
    // "wb" opens with OPEN_ALWAYS rather than CREATE_ALWAYS, which would empty an existing file
    // before the handle could be checked. With nou, CREATE_NEW makes the open fail if the name is
    // already taken.
    const DWORD creare = nou ? CREATE_NEW : (adaugare || trunchiere) ? OPEN_ALWAYS : OPEN_EXISTING;
    const auto deschide = [&](DWORD acces) {
        return CreateFileW(lata.c_str(), acces, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, creare,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    };
    HANDLE deschis = deschide(GENERIC_READ | GENERIC_WRITE | DELETE);
    if (deschis == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
        deschis = deschide(GENERIC_READ | GENERIC_WRITE);
    if (deschis == INVALID_HANDLE_VALUE) {
        EsecDeschidere(GetLastError());
        return Fisier();
    }
    // Ownership starts only after the check above, since unique_ptr treats INVALID_HANDLE_VALUE as
    // a handle to close.
    Maner maner(deschis);
    // Only a Propriu file, lying under radacina when one is given, goes on. The other outcomes
    // return an empty Fisier with legatura set, which is how the caller tells a refused link from
    // a failed open.
    switch (FelulFisierului(maner.get(), lata)) {
        case FelFisier::Propriu:
            if (radacina.empty() || DeschisSubRadacina(maner.get(), radacina, cale)) break;
            legatura = Legatura::PeDrum;
            return Fisier();
        case FelFisier::Legatura:
            legatura = Legatura::Stergibila;
            return Fisier();
        case FelFisier::LegaturaAscunsa:
            legatura = Legatura::Nestergibila;
            return Fisier();
    }
    // The file pointer of a newly opened handle is at 0, so this cuts the file to nothing.
    if (trunchiere && !SetEndOfFile(maner.get())) {
        EsecDeschidere(GetLastError());
        return Fisier();
    }
    // The handle has general write access, so appending rests on _O_APPEND, which makes the C
    // library move to the end before each write.
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(maner.get()), _O_BINARY | (adaugare ? _O_APPEND : 0));
    if (descriptor < 0) return Fisier();
    // The descriptor owns the handle from here on, and keeping it in maner would close it twice.
    // Had _open_osfhandle failed, maner would still have closed it.
    maner.release();
    std::FILE* fisier = _fdopen(descriptor, mod);
    // Closing the descriptor closes the handle too; once _fdopen succeeds, that duty passes to the
    // stream.
    if (fisier == nullptr) _close(descriptor);
    return Fisier(fisier);
}

bool RedenumesteFisierDeschis(std::FILE* fisier, const std::string& din, const std::string& in,
                              std::error_code& eroare) {
    const std::wstring tinta = CaleDinUtf8(in).wstring();
    // The structure already holds one character of FileName, which leaves room for the terminator.
    // A target of 10 characters adds 20 bytes, FileNameLength says 20, and 22 are copied.
    std::vector<unsigned char> informatii(sizeof(FILE_RENAME_INFO) + tinta.size() * sizeof(wchar_t));
    auto* redenumire = reinterpret_cast<FILE_RENAME_INFO*>(informatii.data());
    redenumire->ReplaceIfExists = TRUE;
    redenumire->RootDirectory = nullptr;
    redenumire->FileNameLength = static_cast<DWORD>(tinta.size() * sizeof(wchar_t));
    std::memcpy(redenumire->FileName, tinta.c_str(), (tinta.size() + 1) * sizeof(wchar_t));
    // The handle is borrowed: the stream still owns it, and it stays open after the rename.
    const HANDLE maner = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(fisier)));
    if (SetFileInformationByHandle(maner, FileRenameInfo, redenumire, static_cast<DWORD>(informatii.size())))
        return true;
    // A handle without DELETE access, or a system that takes no rename through one.
    if (MoveFileExW(CaleDinUtf8(din).c_str(), tinta.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    // The code reported is that of the rename by name, as the second attempt has replaced the
    // first one's error.
    eroare.assign(static_cast<int>(GetLastError()), std::system_category());
    return false;
}

bool DoarCitireSistem(const std::string& cale) {
    const DWORD atribute = GetFileAttributesW(CaleDinUtf8(cale).c_str());
    // A file that is missing or cannot be queried counts as not read-only.
    return atribute != INVALID_FILE_ATTRIBUTES && (atribute & FILE_ATTRIBUTE_READONLY) != 0;
}

bool SeteazaDoarCitireSistem(const std::string& cale, bool doarCitire) {
    const std::wstring lata = CaleDinUtf8(cale).wstring();
    const DWORD atribute = GetFileAttributesW(lata.c_str());
    if (atribute == INVALID_FILE_ATTRIBUTES) return false;
    DWORD noi = doarCitire ? atribute | FILE_ATTRIBUTE_READONLY : atribute & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    // Clearing the only attribute a file had leaves 0, while Windows expresses "no attributes" as
    // FILE_ATTRIBUTE_NORMAL.
    if (noi == 0) noi = FILE_ATTRIBUTE_NORMAL;
    // When nothing would change, success is returned without touching the file.
    return noi == atribute || SetFileAttributesW(lata.c_str(), noi) != 0;
}

// Opening for writing with every sharing allowed fails only for a file another program holds
// without write sharing, or maps as a running program.
ProbaInlocuire ProbeazaTintaSistem(const std::string& cale) {
    const std::wstring lata = CaleDinUtf8(cale).wstring();
    ProbaInlocuire proba;
    // A read-only file also refuses the write access asked for below, so the flag is recorded to
    // explain that refusal.
    proba.doarCitire = DoarCitireSistem(cale);
    const ManerWindows maner(CreateFileW(lata.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    // The error is read before ProgrameDetinatoare runs, since its system calls could replace it.
    if (!maner.Valid()) proba.cauzaDeschiderii = CauzaDinCodWindows(GetLastError());
    proba.programe = ProgrameDetinatoare(lata);
    return proba;
}

bool GolesteFisierul(const std::string& cale, int& codSistem) {
    // FlushFileBuffers needs write access even though nothing is written. It acts on the file's
    // cached data, so it also covers what was written through handles closed earlier.
    const Maner maner(CreateFileW(CaleDinUtf8(cale).c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (maner.get() == INVALID_HANDLE_VALUE) {
        codSistem = CauzaDinCodWindows(GetLastError());
        return false;
    }
    return GolesteManer(maner.get(), codSistem);
}

// Only data already handed to Windows is flushed; the caller must fflush the stream first, or its
// buffered bytes are left out.
bool GolesteFisierulDeschis(std::FILE* fisier, int& codSistem) {
    return GolesteManer(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(fisier))), codSistem);
}

// NTFS flushes a folder's entries through a handle to the folder itself.
bool GolesteDosarul(const std::string& dosar, std::error_code& eroare) {
    // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS.
    const Maner maner(CreateFileW(CaleDinUtf8(dosar).c_str(), GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (maner.get() == INVALID_HANDLE_VALUE || !FlushFileBuffers(maner.get())) {
        eroare.assign(static_cast<int>(GetLastError()), std::system_category());
        return false;
    }
    return true;
}

// Write-through makes the call return only once the move has reached the disk. Copying is not
// allowed by the flags, so a move to another volume fails.
bool MutaCuScriereDirecta(const std::string& din, const std::string& in, std::error_code& eroare) {
    if (MoveFileExW(CaleDinUtf8(din).c_str(), CaleDinUtf8(in).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    eroare.assign(static_cast<int>(GetLastError()), std::system_category());
    return false;
}

}  // namespace lansator
