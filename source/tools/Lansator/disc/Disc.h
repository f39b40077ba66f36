#pragma once
// Every operation the engine performs on the game folder, through the object the run carries
// and passes to each call, so that a test can record their order, make them fail, or keep the
// folder in memory. Reads and writes go through the stdio stream Deschide gives.
#include <cstdio>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "comun/Jurnal.h"
#include "disc/CaiLocale.h"
#include "disc/Fisier.h"
#include "disc/RefuzInlocuire.h"

namespace lansator {

class Disc {
public:
    Disc() = default;
    // For the process with administrator rights: a file opened for writing or a folder created
    // must lie under faraLegaturiSub by its own path, no folder on the way being a link (one put
    // there after any earlier look included); otherwise the call fails with ELOOP. Empty (the
    // default): links among the folders are the player's own, and followed.
    explicit Disc(std::string faraLegaturiSub) : faraLegaturiSub_(std::move(faraLegaturiSub)) {}
    virtual ~Disc() = default;
    // Where the disk tells of the links it removed and of the read-only marks it cleared: none
    // until set, which happens before the disk is shared. The log must outlive its use.
    void JurnalizeazaIn(IJurnal* jurnal) { jurnal_ = jurnal; }
    IJurnal& Jurnal() const { return jurnal_ != nullptr ? *jurnal_ : JurnalNul(); }
    // mod is an fopen mode such as "rb", "r+b", "wb" or "ab"; empty, with errno set, on failure.
    // The files opened for writing are the launcher's own: one found to be a link, or a file
    // with another name too, is never written. Its name is removed (logged) and "wb" and "ab"
    // make the file anew; "r+b" fails with ENOENT, the bytes it would resume from being another
    // file's.
    virtual Fisier Deschide(const std::string& cale, const char* mod);
    // Size and time of a regular file (marime -1 for anything else or a failed query).
    virtual FapteFisier Fapte(const std::string& cale);
    // Removes a file; no error for one that is not there.
    virtual bool Sterge(const std::string& cale, std::error_code& eroare);
    // Creates the folder and its missing parents.
    virtual bool CreeazaDosare(const std::string& cale, std::error_code& eroare);
    // Makes the bytes of the closed file at cale durable. False, with an errno-style code, when
    // the system cannot tell that they are.
    virtual bool GolesteCale(const std::string& cale, int& codSistem);
    // Empties the stdio buffer of an open file (named cale) and makes its bytes durable.
    virtual bool GolesteDeschis(std::FILE* fisier, const std::string& cale, int& codSistem);
    // Renames din over in, replacing it; the new name is durable when it returns.
    virtual bool MutaDurabil(const std::string& din, const std::string& in, std::error_code& eroare);
    // Renames din over in, replacing it; for side files already flushed.
    virtual bool Redenumeste(const std::string& din, const std::string& in, std::error_code& eroare);
    // Redenumeste for the file din while it is open (its stdio buffer empty) as fisier: on
    // Windows through that handle, which spares opening the file again by name.
    virtual bool RedenumesteDeschis(std::FILE* fisier, const std::string& din, const std::string& in,
                                    std::error_code& eroare);
    // Makes the names of files just renamed into place at cai durable (their folders, once each).
    virtual bool GolesteNumele(const std::vector<std::string>& cai, std::error_code& eroare);
    // The read-only mark of a file (Windows; never set elsewhere): whether it is set (false for a
    // missing file), and setting or clearing it (false when the system refused).
    virtual bool DoarCitire(const std::string& cale);
    virtual bool SeteazaDoarCitire(const std::string& cale, bool doarCitire);
    // What the system shows of a target whose replacement just failed.
    virtual ProbaInlocuire ProbeazaTinta(const std::string& cale);
    // Whether another program still holds the target open (TintaTinutaDeschisa): changes nothing.
    virtual bool TinutaDeschisa(const std::string& cale);

private:
    const std::string faraLegaturiSub_;
    IJurnal* jurnal_ = nullptr;
};

}  // namespace lansator
