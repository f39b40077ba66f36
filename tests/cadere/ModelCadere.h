#pragma once
// What the disk may hold after a power cut, replayed from a DiscMemorie recording.
//
// The model, stricter than NTFS and ext4 (data=ordered) alike:
// - a file's bytes written since its last flush may be absent, cut at any 4 KiB boundary, or
//   all present (both systems write dirty pages back in any order, in whole pages);
// - creates, renames, deletes and new folders since the last durable point survive as any set
//   closed under dependence: one that touches a name an earlier one touched, or lies in a
//   folder an earlier one created, survives only with it (a flush of one file's data need
//   not commit them, and unrelated ones may reach the disk in any order);
// - a durable rename (MOVEFILE_WRITE_THROUGH, rename + fsync of the folder) and a flush of
//   folders are such points: they and every metadata operation before them survive (both
//   journals commit in order); a flushed file keeps its bytes;
// - a file created and never flushed is empty when its name survives.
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

private:
    struct Inod {
        Continut durabil;
        Continut curent;
    };
    // One choice per dirty file: 0 the durable bytes, 1 all, 2+ a cut.
    std::vector<Continut> Variante(const Inod& inod);
    using Supravietuitoare = std::vector<bool>;  // per pending metadata operation
    ImagineDisc Construieste(const Supravietuitoare& raman, const std::map<std::int64_t, std::size_t>& alegeri,
                             const std::map<std::int64_t, std::vector<Continut>>& variante) const;
    bool Depinde(std::size_t ulterioara, std::size_t anterioara) const;
    void Inchide(Supravietuitoare& raman) const;
    struct Nume {
        std::map<std::string, std::int64_t> fisiere;
        std::set<std::string> dosare;
    };
    static void AplicaPeNume(const Operatie& operatie, Nume& nume);

    std::map<std::int64_t, Inod> inoduri_;
    Nume durabile_;
    std::vector<Operatie> inAsteptare_;  // metadata since the last durable point
    std::int64_t urmatoareaVersiune_ = std::int64_t{1} << 40;
};

}  // namespace lansator::teste
