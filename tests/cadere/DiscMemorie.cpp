/*
 * Keeps a folder tree in memory and records the operations that change it, so that a run can be
 * replayed step by step. Paths map to shared inodes: opening a file hands its inode to a Flux,
 * whose stdio callbacks read and write it through the disk, while renames and deletions change
 * only the map. One mutex guards names, bytes, counters and the record; Noteaza and InodNou expect
 * the caller to hold it. Bytes written to a stream reach the inode and the record only when stdio
 * passes its buffer on.
 */
#include "cadere/DiscMemorie.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include "disc/CaiLocale.h"

namespace lansator::teste {
namespace {

std::string Parinte(const std::string& cale) { return Utf8DinCale(CaleDinUtf8(cale).parent_path()); }

// One open stream's view: the file it reached when opened, its position and its mode.
struct Flux {
    // Not owned: the disk must outlive its open streams.
    DiscMemorie* disc = nullptr;
    // Shared, so the stream still reaches the same bytes after the name is deleted, moved or given
    // to a new file.
    std::shared_ptr<DiscMemorie::Inod> inod;
    long long pozitie = 0;
    bool adauga = false;
};

ssize_t CitesteFlux(void* cookie, char* date, size_t lungime) {
    auto& flux = *static_cast<Flux*>(cookie);
    const long long citit = flux.disc->CitesteDe(*flux.inod, flux.pozitie, date, lungime);
    flux.pozitie += citit;
    return static_cast<ssize_t>(citit);
}

ssize_t ScrieFlux(void* cookie, const char* date, size_t lungime) {
    auto& flux = *static_cast<Flux*>(cookie);
    // Append mode ignores earlier seeks: the write goes to the current end of the file.
    if (flux.adauga) flux.pozitie = flux.disc->Marime(*flux.inod);
    flux.pozitie = flux.disc->ScrieLa(*flux.inod, flux.pozitie, date, lungime);
    return static_cast<ssize_t>(lungime);
}

int CautaFlux(void* cookie, off64_t* pozitie, int dinLoc) {
    auto& flux = *static_cast<Flux*>(cookie);
    const long long baza = dinLoc == SEEK_SET ? 0 : dinLoc == SEEK_CUR ? flux.pozitie : flux.disc->Marime(*flux.inod);
    // Refused before the position changes. A position past the end is allowed, and a later write
    // there fills the gap with zeros.
    if (baza + *pozitie < 0) return -1;
    flux.pozitie = baza + *pozitie;
    *pozitie = flux.pozitie;
    return 0;
}

int InchideFlux(void* cookie) {
    std::unique_ptr<Flux>(static_cast<Flux*>(cookie)).reset();
    return 0;
}

}  // namespace

const char* NumeOperatie(TipOperatie tip) {
    switch (tip) {
        case TipOperatie::Creeaza: return "creare";
        case TipOperatie::Scrie: return "scriere";
        case TipOperatie::Goleste: return "golire";
        case TipOperatie::Redenumeste: return "redenumire";
        case TipOperatie::MutaDurabil: return "redenumire durabila";
        case TipOperatie::Sterge: return "stergere";
        case TipOperatie::CreeazaDosar: return "creare dosar";
        case TipOperatie::GolesteNume: return "golirea numelor";
    }
    return "?";
}

// Loading the image records nothing. Ids count from 1 in path order, so disks made from the same
// image number its files alike. Versions continue above the highest one loaded: with 1 and 2
// present, the next change gets 3.
DiscMemorie::DiscMemorie(const ImagineDisc& imagine, bool inregistreaza, bool uneste)
    : dosare_(imagine.dosare), inregistreaza_(inregistreaza), uneste_(uneste) {
    for (const auto& [cale, continut] : imagine.fisiere) {
        auto inod = std::make_shared<Inod>();
        inod->id = urmatorulInod_++;
        inod->continut = continut;
        nume_[cale] = inod;
        if (continut.versiune >= urmatoareaVersiune_) urmatoareaVersiune_ = continut.versiune + 1;
    }
}

DiscMemorie::~DiscMemorie() = default;

void DiscMemorie::Noteaza(Operatie operatie) {
    if (!inregistreaza_) return;
    // Consecutive writes that continue one another are one step: the model's cuts stand for
    // every moment between them.
    if (uneste_ && operatie.tip == TipOperatie::Scrie && !operatii_.empty()) {
        Operatie& ultima = operatii_.back();
        // A write of 10 bytes at 0 followed by 5 bytes at 10 becomes one write of 15 at 0. Only
        // the last step is compared, so a flush or rename recorded in between keeps the writes
        // apart.
        if (ultima.tip == TipOperatie::Scrie && ultima.inod == operatie.inod &&
            ultima.pozitie + static_cast<long long>(ultima.date.size()) == operatie.pozitie) {
            ultima.date += operatie.date;
            return;
        }
    }
    operatii_.push_back(std::move(operatie));
}

// Points the name at a fresh inode; one that was already there lives on only in the streams that
// hold it.
std::shared_ptr<DiscMemorie::Inod> DiscMemorie::InodNou(const std::string& cale) {
    auto inod = std::make_shared<Inod>();
    inod->id = urmatorulInod_++;
    inod->continut.versiune = urmatoareaVersiune_++;
    nume_[cale] = inod;
    Operatie operatie;
    operatie.tip = TipOperatie::Creeaza;
    operatie.cale = cale;
    operatie.inod = inod->id;
    Noteaza(std::move(operatie));
    return inod;
}

Fisier DiscMemorie::Deschide(const std::string& cale, const char* mod) {
    auto flux = std::make_unique<Flux>();
    flux->disc = this;
    {
        const std::lock_guard<std::mutex> blocare(lacat_);
        if (dosare_.count(cale) != 0 || dosare_.count(Parinte(cale)) == 0) {
            errno = dosare_.count(cale) != 0 ? EISDIR : ENOENT;
            return Fisier();
        }
        const auto gasit = nume_.find(cale);
        // "w" gives an existing file a new inode instead of emptying the old one, "a" creates only
        // a missing file, and other modes need the file to exist.
        if (mod[0] == 'w' || (mod[0] == 'a' && gasit == nume_.end())) {
            flux->inod = InodNou(cale);
        } else if (gasit == nume_.end()) {
            errno = ENOENT;
            return Fisier();
        } else {
            flux->inod = gasit->second;
        }
        flux->adauga = mod[0] == 'a';
    }
    const cookie_io_functions_t functii{CitesteFlux, ScrieFlux, CautaFlux, InchideFlux};
    std::FILE* fisier = fopencookie(flux.get(), mod, functii);
    if (fisier == nullptr) return Fisier();
    flux.release();  // owned by the stream now, freed by InchideFlux
    return Fisier(fisier);
}

long long DiscMemorie::ScrieLa(Inod& inod, long long pozitie, const char* date, std::size_t lungime) {
    const std::lock_guard<std::mutex> blocare(lacat_);
    std::string& octeti = inod.continut.octeti;
    const auto inceput = static_cast<std::size_t>(pozitie);
    // Only ever grows the file: writing 2 bytes at position 5 of a 3-byte file gives 7 bytes, with
    // zeros at 3 and 4.
    if (octeti.size() < inceput + lungime) octeti.resize(inceput + lungime, '\0');
    std::memcpy(octeti.data() + inceput, date, lungime);
    inod.continut.versiune = urmatoareaVersiune_++;
    if (!inregistreaza_) return pozitie + static_cast<long long>(lungime);
    Operatie operatie;
    operatie.tip = TipOperatie::Scrie;
    // Recorded by inode id and not by path, so a write through an open stream still belongs to the
    // right file after a rename.
    operatie.inod = inod.id;
    operatie.pozitie = pozitie;
    operatie.date.assign(date, lungime);
    Noteaza(std::move(operatie));
    return pozitie + static_cast<long long>(lungime);
}

long long DiscMemorie::CitesteDe(const Inod& inod, long long pozitie, char* date, std::size_t lungime) const {
    const std::lock_guard<std::mutex> blocare(lacat_);
    const std::string& octeti = inod.continut.octeti;
    // Returning 0 means end of file to stdio; the check also keeps the unsigned subtraction below
    // from wrapping.
    if (pozitie >= static_cast<long long>(octeti.size())) return 0;
    const std::size_t citit = std::min(lungime, octeti.size() - static_cast<std::size_t>(pozitie));
    std::memcpy(date, octeti.data() + pozitie, citit);
    return static_cast<long long>(citit);
}

long long DiscMemorie::Marime(const Inod& inod) const {
    const std::lock_guard<std::mutex> blocare(lacat_);
    return static_cast<long long>(inod.continut.octeti.size());
}

FapteFisier DiscMemorie::Fapte(const std::string& cale) {
    const std::lock_guard<std::mutex> blocare(lacat_);
    FapteFisier fapte;
    const auto gasit = nume_.find(cale);
    if (gasit == nume_.end()) return fapte;
    fapte.marime = static_cast<std::int64_t>(gasit->second->continut.octeti.size());
    fapte.timp = gasit->second->continut.versiune;
    return fapte;
}

bool DiscMemorie::Sterge(const std::string& cale, std::error_code& eroare) {
    const std::lock_guard<std::mutex> blocare(lacat_);
    eroare.clear();
    // A name that is not there counts as deleted, and no step is recorded for it.
    if (nume_.erase(cale) == 0) return true;
    Operatie operatie;
    operatie.tip = TipOperatie::Sterge;
    operatie.cale = cale;
    Noteaza(std::move(operatie));
    return true;
}

bool DiscMemorie::CreeazaDosare(const std::string& cale, std::error_code& eroare) {
    const std::lock_guard<std::mutex> blocare(lacat_);
    eroare.clear();
    std::vector<std::string> lipsa;
    // Climbs until it meets a known folder, so the disk must hold some ancestor, such as "/". For
    // "/joc/a/b" with "/joc" known it collects "/joc/a/b", then "/joc/a". A file in the way fails
    // the call before anything is created.
    for (std::string dosar = cale; dosare_.count(dosar) == 0; dosar = Parinte(dosar)) {
        if (nume_.count(dosar) != 0) {
            eroare = std::make_error_code(std::errc::not_a_directory);
            return false;
        }
        lipsa.push_back(dosar);
    }
    // Walked backwards so that each parent is created and recorded before its child.
    for (auto dosar = lipsa.rbegin(); dosar != lipsa.rend(); ++dosar) {
        dosare_.insert(*dosar);
        Operatie operatie;
        operatie.tip = TipOperatie::CreeazaDosar;
        operatie.cale = *dosar;
        Noteaza(std::move(operatie));
    }
    return true;
}

bool DiscMemorie::GolesteCale(const std::string& cale, int& codSistem) {
    const std::lock_guard<std::mutex> blocare(lacat_);
    const auto gasit = nume_.find(cale);
    if (gasit == nume_.end()) {
        codSistem = ENOENT;
        return false;
    }
    Operatie operatie;
    // The bytes in memory do not change; the recorded step is the whole effect.
    operatie.tip = TipOperatie::Goleste;
    operatie.inod = gasit->second->id;
    Noteaza(std::move(operatie));
    return true;
}

bool DiscMemorie::GolesteDeschis(std::FILE* fisier, const std::string& cale, int& codSistem) {
    // Pushes buffered bytes through ScrieFlux, so their write is recorded before the flush. It
    // must run without the lock, which ScrieLa takes itself.
    if (std::fflush(fisier) != 0) {
        codSistem = EIO;
        return false;
    }
    return GolesteCale(cale, codSistem);
}

bool DiscMemorie::Muta(const std::string& din, const std::string& in, TipOperatie tip, std::error_code& eroare) {
    const std::lock_guard<std::mutex> blocare(lacat_);
    eroare.clear();
    const auto gasit = nume_.find(din);
    if (gasit == nume_.end() || dosare_.count(Parinte(in)) == 0) {
        eroare = std::make_error_code(std::errc::no_such_file_or_directory);
        return false;
    }
    // Copied out before the erase invalidates the iterator. If the target name exists, its old
    // inode loses that name in the same step.
    std::shared_ptr<Inod> inod = gasit->second;
    nume_.erase(gasit);
    nume_[in] = std::move(inod);
    Operatie operatie;
    operatie.tip = tip;
    operatie.cale = din;
    operatie.tinta = in;
    Noteaza(std::move(operatie));
    return true;
}

// Changes the tree exactly as Redenumeste does; only the recorded type differs.
bool DiscMemorie::MutaDurabil(const std::string& din, const std::string& in, std::error_code& eroare) {
    return Muta(din, in, TipOperatie::MutaDurabil, eroare);
}

bool DiscMemorie::Redenumeste(const std::string& din, const std::string& in, std::error_code& eroare) {
    return Muta(din, in, TipOperatie::Redenumeste, eroare);
}

bool DiscMemorie::GolesteNumele(const std::vector<std::string>& cai, std::error_code& eroare) {
    const std::lock_guard<std::mutex> blocare(lacat_);
    eroare.clear();
    // One flush per folder, as the real implementations do: only the folders named.
    std::set<std::string> dosare;
    for (const std::string& cale : cai) dosare.insert(Parinte(cale));
    // "/joc/a" and "/joc/b" give a single step for "/joc", and several folders are recorded in
    // sorted order.
    for (const std::string& dosar : dosare) {
        Operatie operatie;
        operatie.tip = TipOperatie::GolesteNume;
        operatie.cale = dosar;
        Noteaza(std::move(operatie));
    }
    return true;
}

ImagineDisc DiscMemorie::Imagine() const {
    const std::lock_guard<std::mutex> blocare(lacat_);
    ImagineDisc imagine;
    imagine.dosare = dosare_;
    // Copies the bytes, so later writes do not reach the image. A deleted file that is still open
    // is not in it.
    for (const auto& [cale, inod] : nume_) imagine.fisiere[cale] = inod->continut;
    return imagine;
}

std::vector<Operatie> DiscMemorie::Inregistrare() const {
    const std::lock_guard<std::mutex> blocare(lacat_);
    return operatii_;
}

}  // namespace lansator::teste
