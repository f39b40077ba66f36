#pragma once
// What the disk may hold after a power cut, replayed from a DiscMemorie recording.
//
// The model, stricter than NTFS and ext4 (data=ordered) alike:
// - a file's bytes written since its last flush may be absent, cut at any 4 KiB boundary, or
//   all present (both systems write dirty pages back in any order, in whole pages);
// - creates, renames, deletes and new folders since the last durable point survive as a prefix
//   of their order: any prefix, from none to all (both journals commit metadata in order, but
//   a flush of one file's data need not commit them);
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
    ImagineDisc Construieste(std::size_t prefix, const std::map<std::int64_t, std::size_t>& alegeri,
                             const std::map<std::int64_t, std::vector<Continut>>& variante) const;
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
