#pragma once
// One synchronisation per game folder: two runs on one folder would write the same side files,
// and one could move into place a file the other rewrote after verifying it. Every launcher and
// console front end, of any user, holds the folder's lock file open without sharing while it may
// run the worker. Only those who may create files in the folder may open that file, so nobody
// else can hold it; it goes when its holder ends, however it ends.
#include <windows.h>

#include <memory>
#include <string>

#include "comun/Jurnal.h"

// The lock file of a folder (kNumeBlocareDosar in it), in the "\\?\" form past MAX_PATH.
std::wstring CaleBlocare(const std::wstring& dosar);

// The lock file's rights, from the folder's: full access for whoever the folder's own entries
// allow (or deny) to create files in it, nothing for anyone else.
using AclLocala = std::unique_ptr<ACL, decltype(&LocalFree)>;
AclLocala AclBlocare(const ACL& dosar);

// The folder's key, for finding another launcher's window on it: the same for every path that
// reaches it (links, junctions, drive letters, "\\?\", letter case). Where the folder gives no
// identity, the same for the spellings of one path that differ only by letter case, a trailing
// separator or relative parts.
std::wstring CheieDosar(const std::wstring& dosar);

enum class Blocare {
    Luata,
    // The folder takes no new files from this user (or a lock file nobody holds refuses this
    // user): there is nothing to hold, and a run that must write asks for an elevated helper,
    // which takes the lock itself.
    FaraScriere,
    TinutaDeAltProces,
    TinutaDeAltUtilizator,
};

// Takes the folder's lock for the rest of the process.
Blocare IaBlocarea(const std::wstring& dosar, lansator::IJurnal& jurnal);

// What is known about a lock file that would not open, gathered one step at a time: the open's
// error, whether the system said the file is pending deletion, whether a file stands there, and,
// once asked for, the error of deleting it (0: deleted) and whether its owner is this user.
struct RefuzBlocare {
    unsigned long codDeschidere = 0;
    bool inStergere = false;
    bool exista = false;
    bool stergereIncercata = false;
    unsigned long codStergere = 0;
    bool proprietarCunoscut = false;
    bool proprietarNostru = false;
};

enum class PasBlocare {
    Reia,                   // the stale file is gone: open again, once
    Asteapta,               // held by another process of this user, or about to go
    TinutaDeAltUtilizator,  // held open right now by another user's process
    FaraScriere,            // nothing this user may take: the run goes on, elevating if it must
    IncearcaStergerea,      // fill codStergere and ask again
    AflaProprietarul,       // fill the owner and ask again
};

// The next step after a refused open. A lock file nobody holds (left by a power cut, perhaps
// by an elevated run, with rights this user does not have) never keeps the player out: it is
// deleted where this user may, and otherwise left to the elevated helper, which takes it over.
PasBlocare DecideDupaRefuz(const RefuzBlocare& refuz);

// The handle this process holds the lock by; null when it holds none.
HANDLE ManerBlocare();

// IaBlocarea gave Luata or FaraScriere: this process may run the worker.
bool BlocheazaDosarul(const std::wstring& dosar, lansator::IJurnal& jurnal);

// Lets the lock go, for a copy of this program that takes over the folder (elevated restart).
void ElibereazaDosarul();

// The launcher window of another process started from dosar; null when there is none.
HWND FereastraLansatoruluiDin(const std::wstring& dosar);

// Restores and brings that window to the front.
void AduceInFata(HWND fereastra);
