#pragma once
// Verified side files placed together: all made durable first, several at once because each
// flush waits for the disk; the records of the files they replace withdrawn in the journal;
// then moved over their targets, the new names made durable, and recorded in the state and its
// journal. No file is recorded before its bytes and its name are durable; until then a crash
// leaves its complete side file, which the next run places without downloading it again.
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "sincronizare/Descarcare.h"
#include "sincronizare/Manifest.h"
#include "sincronizare/StareLocala.h"

namespace lansator {

struct RezultatLot {
    int fisierePuse = 0;
    long long octetiPusi = 0;  // sum of the placed entries' octeti
    RezultatDescarcare esec;   // the first entry that could not be placed, in the order added
    std::string caleEsuata;    // its manifest path
};

class LotPunere {
public:
    // fire: threads that flush at once (1: the calling thread alone).
    LotPunere(const std::string& radacina, StareLocala& stare, unsigned fire);

    void Adauga(const IntrareManifest& intrare, const std::string& tinta, const std::string& fisierLateral);
    // A file the caller has made durable and renamed into place itself (PuneInLocDeschis), which
    // it may only do while the state holds no record of the entry (AreInregistrare): it waits
    // here only for its name to be made durable and its record to be journalled.
    void AdaugaPus(const IntrareManifest& intrare, const std::string& tinta, const IntrareStare& inregistrare);
    bool AreInregistrare(const std::string& cale) const { return stare_.fisiere.count(cale) != 0; }
    // Whether a side file waiting here would be replaced by a download of tinta.
    bool Contine(const std::string& tinta) const;
    std::size_t Fisiere() const { return asteptate_.size(); }
    long long Octeti() const { return octeti_; }

    // Places every waiting side file, even after a failure, and empties the batch. A journal
    // that cannot be written is not reported: the records stay in the state for its next save.
    RezultatLot Incheie();

private:
    struct Asteptat {
        IntrareManifest intrare;
        std::string tinta;
        std::string lateral;
        std::optional<IntrareStare> pus;  // the record of a file already in place
    };

    const std::string& radacina_;
    StareLocala& stare_;
    const unsigned fire_;
    std::vector<Asteptat> asteptate_;
    std::unordered_set<std::string> tinte_;  // by CheieNumeWindows: one target may be named in two cases
    long long octeti_ = 0;
};

}  // namespace lansator
