#pragma once
// What the disk may hold after a power cut, replayed from a DiscMemorie recording. docs/cadere.md
// sets it beside what NTFS and ext4 (data=ordered) guarantee; the model is stricter than both:
// - a file's bytes written since its last flush may be absent, cut at any 4 KiB boundary or in
//   the middle of what was appended, all present, or present at their full length and time with
//   one 4 KiB page still holding its older bytes, or zeroed when it lay past the durable end
//   (pages reach the disk in any order, and both systems may commit the size before the data);
// - creates, renames, deletes and new folders since they were last made durable survive as any
//   set closed under dependence: one that touches a name an earlier one touched, or lies in a
//   folder an earlier one created, survives only with it;
// - a flush of a folder makes durable the pending changes of names in that folder only (a new
//   folder's own name lies in its parent); a durable rename (MOVEFILE_WRITE_THROUGH, rename +
//   fsync of the target's folder) is a rename followed by a flush of the target's folder; a
//   durable change still needs the changes it depends on (a file in a folder whose creation is
//   lost is lost with it);
// - a flushed file keeps its bytes; a file created and never flushed is empty when its name
//   survives.
// Reads and queries change nothing, so the crash points are the recorded changes.
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "cadere/DiscMemorie.h"

namespace lansator::teste {

class ModelCadere {
public:
    explicit ModelCadere(const ImagineDisc& inceput);

    void Aplica(const Operatie& operatie);

    // Every state the model allows at this point when there are at most `maxim`; otherwise
    // `maxim` of them drawn with aleator, the two extremes (nothing since the durable point, and
    // everything) always among them.
    std::vector<ImagineDisc> Stari(std::size_t maxim, std::mt19937_64& aleator);

    // How many states the model allows here (a double: it can pass 10^15).
    double NumarStari();

    // The states a fault needs first: the two extremes, everything but one pending change (and
    // what depends on it) when omisiuni, and everything with one dirty file torn in one way:
    // every dirty file's tears when rupturi is kToate, none for kNiciuna, else only that
    // inode's. Linear in the pending changes and the files' pages.
    static constexpr std::int64_t kToate = 0;
    static constexpr std::int64_t kNiciuna = -1;
    std::vector<ImagineDisc> StariSistematice(bool omisiuni = true, std::int64_t rupturi = kToate);

    // Any allowed state, each pending change kept with probability 1/2 and each dirty file's
    // variant drawn uniformly.
    ImagineDisc StareAleatoare(std::mt19937_64& aleator);

private:
    struct Inod {
        Continut durabil;
        Continut curent;
    };
    // What a power cut leaves of a dirty file's bytes.
    enum class Fel { Durabil, Tot, Taiat, Zero, Vechi };
    struct Varianta {
        Fel fel = Fel::Durabil;
        std::size_t unde = 0;  // Taiat: the length; Zero, Vechi: the page's offset
    };
    const std::vector<Varianta>& Variante(std::int64_t id);
    Continut Materializeaza(std::int64_t id, const Varianta& varianta);
    using Supravietuitoare = std::vector<bool>;  // per pending metadata operation
    using Alegeri = std::map<std::int64_t, std::size_t>;  // dirty inode -> index of its variant
    ImagineDisc Construieste(const Supravietuitoare& raman, const Alegeri& alegeri);
    bool Depinde(std::size_t ulterioara, std::size_t anterioara) const;
    // Closes a choice of pending changes under dependence and adds the durable ones it allows.
    void Inchide(Supravietuitoare& raman) const;
    std::vector<std::int64_t> Murdare(const Supravietuitoare& raman);
    struct Nume {
        std::map<std::string, std::int64_t> fisiere;
        std::set<std::string> dosare;
    };
    static void AplicaPeNume(const Operatie& operatie, Nume& nume);
    Nume NumeCu(const Supravietuitoare& raman) const;
    void GolesteDosarul(const std::string& dosar);

    std::map<std::int64_t, Inod> inoduri_;
    std::map<std::int64_t, std::vector<Varianta>> variante_;  // cache, per dirty inode
    Nume durabile_;
    std::vector<Operatie> inAsteptare_;  // metadata not yet durable with all it depends on
    std::vector<bool> golite_;           // per pending: its folder was flushed after it
    std::int64_t urmatoareaVersiune_ = std::int64_t{1} << 40;
};

}  // namespace lansator::teste
