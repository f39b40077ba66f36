#pragma once
// Verified side files placed together: all made durable first, several at once because each
// flush waits for the disk; the records of the files they replace withdrawn in the journal;
// then moved over their targets, the new names made durable, and recorded in the state and its
// journal. No file is recorded before its bytes and its name are durable; until then a crash
// leaves its complete side file, which the next run places without downloading it again.
#include <string>
#include <unordered_set>
#include <vector>

#include "descarcare/Descarcare.h"
#include "manifest/Manifest.h"
#include "stare/StareLocala.h"

namespace lansator {

// Side files kept open in a batch at most: well within the C library's 512 open streams.
inline constexpr std::size_t kDeschiseMaxime = 256;

struct RezultatLot {
    int fisierePuse = 0;
    long long octetiPusi = 0;  // sum of the placed entries' octeti
    RezultatDescarcare esec;   // the first entry that could not be placed, in the order added
    std::string caleEsuata;    // its manifest path
};

class LotPunere {
public:
    // fire: threads that flush at once (1: the calling thread alone). asteaptaEliberarea: how a
    // target another program holds is waited for (PuneInLocGolit); empty: it is not.
    LotPunere(Disc& disc, const std::string& radacina, StareLocala& stare, unsigned fire,
              FunctieAsteptare asteaptaEliberarea = nullptr);

    // deschis: the side file still open from the download that wrote it, flushed and renamed
    // through that handle; up to kDeschiseMaxime wait open, the others are closed and go by name.
    void Adauga(const IntrareManifest& intrare, const std::string& tinta, const std::string& fisierLateral,
                Fisier deschis = Fisier());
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
        Fisier deschis;  // empty: by name
    };

    Disc& disc_;
    const std::string& radacina_;
    StareLocala& stare_;
    const unsigned fire_;
    const FunctieAsteptare asteaptaEliberarea_;
    std::vector<Asteptat> asteptate_;
    std::unordered_set<std::string> tinte_;  // by CheieNumeWindows: one target may be named in two cases
    long long octeti_ = 0;
    std::size_t deschise_ = 0;
};

}  // namespace lansator
