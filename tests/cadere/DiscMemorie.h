#pragma once
// The game folder in memory behind the engine's Disc, recording every operation that changes
// it, in order, for the power-cut model (ModelCadere.h). Streams are glibc cookie streams, so
// the engine's stdio reads and writes reach it unchanged.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "disc/Disc.h"

namespace lansator::teste {

// A file's bytes and the version of that content, which stands for its modification time.
struct Continut {
    std::string octeti;
    std::int64_t versiune = 0;
};

// The folder tree at one moment, by full path.
struct ImagineDisc {
    std::map<std::string, Continut> fisiere;
    std::set<std::string> dosare;
};

enum class TipOperatie { Creeaza, Scrie, Goleste, Redenumeste, MutaDurabil, Sterge, CreeazaDosar, GolesteNume };

struct Operatie {
    TipOperatie tip = TipOperatie::Scrie;
    std::string cale;   // Creeaza, Redenumeste, MutaDurabil (from), Sterge, CreeazaDosar; GolesteNume: the folder
    std::string tinta;  // Redenumeste, MutaDurabil
    std::int64_t inod = 0;  // Creeaza, Scrie, Goleste
    long long pozitie = 0;  // Scrie
    std::string date;       // Scrie
};

const char* NumeOperatie(TipOperatie tip);

class DiscMemorie : public Disc {
public:
    // inregistreaza false: a disk for a run whose operations nobody replays (no copies kept).
    // uneste: consecutive writes that continue one another are one step. False for a run whose
    // transfers write at once: whether the other thread's change fell between two writes would
    // otherwise decide the steps, and with them the tears tried.
    explicit DiscMemorie(const ImagineDisc& imagine, bool inregistreaza = true, bool uneste = true);
    ~DiscMemorie() override;

    Fisier Deschide(const std::string& cale, const char* mod) override;
    FapteFisier Fapte(const std::string& cale) override;
    bool Sterge(const std::string& cale, std::error_code& eroare) override;
    bool CreeazaDosare(const std::string& cale, std::error_code& eroare) override;
    bool GolesteCale(const std::string& cale, int& codSistem) override;
    bool GolesteDeschis(std::FILE* fisier, const std::string& cale, int& codSistem) override;
    bool MutaDurabil(const std::string& din, const std::string& in, std::error_code& eroare) override;
    bool Redenumeste(const std::string& din, const std::string& in, std::error_code& eroare) override;
    // An open file keeps its inode through a rename, as on POSIX systems.
    bool RedenumesteDeschis(std::FILE*, const std::string& din, const std::string& in,
                            std::error_code& eroare) override {
        return Redenumeste(din, in, eroare);
    }
    bool GolesteNumele(const std::vector<std::string>& cai, std::error_code& eroare) override;

    ImagineDisc Imagine() const;
    std::vector<Operatie> Inregistrare() const;

    struct Inod {
        std::int64_t id = 0;
        Continut continut;
    };
    // Used by the streams.
    long long ScrieLa(Inod& inod, long long pozitie, const char* date, std::size_t lungime);
    long long CitesteDe(const Inod& inod, long long pozitie, char* date, std::size_t lungime) const;
    long long Marime(const Inod& inod) const;

private:
    bool Muta(const std::string& din, const std::string& in, TipOperatie tip, std::error_code& eroare);
    std::shared_ptr<Inod> InodNou(const std::string& cale);
    void Noteaza(Operatie operatie);

    mutable std::mutex lacat_;
    std::map<std::string, std::shared_ptr<Inod>> nume_;
    std::set<std::string> dosare_;
    std::vector<Operatie> operatii_;
    bool inregistreaza_ = true;
    bool uneste_ = true;
    std::int64_t urmatorulInod_ = 1;
    std::int64_t urmatoareaVersiune_ = 1;
};

}  // namespace lansator::teste
