/*
 * Computes the disk images a power cut could leave at a chosen point in a recorded run of file
 * operations. Aplica replays the operations one by one: name changes join a pending queue, bytes
 * go to their inode, and flushes move either kind to the durable side. The state queries then pair
 * a set of surviving name changes, closed by Inchide, with one variant of the bytes for each dirty
 * inode, and Construieste turns that pair into an image. Operations must arrive in recorded order,
 * since dependence looks back only, and the queue and its flush flags must stay equally long.
 */
#include "cadere/ModelCadere.h"

#include <algorithm>
#include <cstring>

namespace lansator::teste {
namespace {

// The unit in which bytes are compared, cut and torn: 10000 bytes fill pages at 0, 4096 and 8192,
// the last holding 1808 bytes.
constexpr std::size_t kBloc = 4096;
// Past this many, a file's cuts and torn pages are spread evenly over it (a 64 MiB file has
// 16384 pages): the first and last are always among them.
constexpr std::size_t kVarianteMaxime = 6;

// Cuts at the last slash: "/a/n" gives "/a" and "/b" gives "/". The root keeps its slash so that
// it equals the path a flush of the root carries; a name with no slash gives an empty string.
std::string Parinte(const std::string& cale) {
    const auto bara = cale.find_last_of('/');
    if (bara == std::string::npos) return "";
    return bara == 0 ? "/" : cale.substr(0, bara);
}

// The folder whose entry the operation changes: a rename's is its target's (a rename is one
// transaction in both journals), a new folder's its parent.
std::string DosarulOperatiei(const Operatie& operatie) {
    return Parinte(operatie.tip == TipOperatie::Redenumeste || operatie.tip == TipOperatie::MutaDurabil
                       ? operatie.tinta
                       : operatie.cale);
}

// Picks evenly spaced indices with integer division. For 16384 entries they are 0, 3276, 6553,
// 9829, 13106 and 16383; above six entries the step exceeds one, so no index repeats.
std::vector<std::size_t> Rarite(const std::vector<std::size_t>& toate) {
    if (toate.size() <= kVarianteMaxime) return toate;
    std::vector<std::size_t> alese;
    for (std::size_t i = 0; i < kVarianteMaxime; ++i) alese.push_back(toate[i * (toate.size() - 1) / (kVarianteMaxime - 1)]);
    return alese;
}

// Compares one page of two files, with bytes past either end read as zeros. A page of zeros
// appended past the old end therefore counts as unchanged.
bool PaginiEgale(const std::string& a, const std::string& b, std::size_t pagina) {
    const auto bucata = [pagina](const std::string& s) {
        return pagina >= s.size() ? std::string() : s.substr(pagina, std::min(kBloc, s.size() - pagina));
    };
    std::string x = bucata(a);
    std::string y = bucata(b);
    const std::size_t lungime = std::max(x.size(), y.size());
    x.resize(lungime, '\0');
    y.resize(lungime, '\0');
    return x == y;
}

// b touches a name a touched, or lies in a folder a created: b survives only with a.
bool DependeDe(const Operatie& b, const Operatie& a) {
    // The test for an empty path matters: operations without a target leave tinta empty, and two
    // of them would otherwise seem to touch the same name.
    const auto atinge = [](const Operatie& operatie, const std::string& cale) {
        return !cale.empty() && (operatie.cale == cale || operatie.tinta == cale);
    };
    // The slash after the prefix keeps "/ab" from counting as inside "/a". The root needs its own
    // case because its path already ends in the slash.
    const auto sub = [](const std::string& cale, const std::string& dosar) {
        return !cale.empty() && cale.size() > dosar.size() && cale.compare(0, dosar.size(), dosar) == 0 &&
               (dosar == "/" || cale[dosar.size()] == '/');
    };
    if (a.tip == TipOperatie::CreeazaDosar && (sub(b.cale, a.cale) || sub(b.tinta, a.cale))) return true;
    return atinge(b, a.cale) || atinge(b, a.tinta);
}

}  // namespace

ModelCadere::ModelCadere(const ImagineDisc& inceput) {
    // Ids as DiscMemorie gives them to an image: in path order from 1.
    std::int64_t id = 1;
    for (const auto& [cale, continut] : inceput.fisiere) {
        // Both sides start with the same version, which is how Variante recognizes a clean file.
        inoduri_[id] = Inod{continut, continut};
        durabile_.fisiere[cale] = id++;
    }
    durabile_.dosare = inceput.dosare;
}

// Works on the durable names and on trial copies alike. It changes names only, so writes and
// flushes fall through without effect.
void ModelCadere::AplicaPeNume(const Operatie& operatie, Nume& nume) {
    switch (operatie.tip) {
        case TipOperatie::Creeaza:
            nume.fisiere[operatie.cale] = operatie.inod;
            break;
        case TipOperatie::Redenumeste:
        case TipOperatie::MutaDurabil: {
            const auto gasit = nume.fisiere.find(operatie.cale);
            // A rename whose source is not there leaves the names as they are.
            if (gasit == nume.fisiere.end()) break;
            // The inode is read before the erase invalidates the iterator, and the target is set
            // after it, so a rename onto the same name keeps the file.
            const std::int64_t inod = gasit->second;
            nume.fisiere.erase(gasit);
            nume.fisiere[operatie.tinta] = inod;
            break;
        }
        case TipOperatie::Sterge:
            nume.fisiere.erase(operatie.cale);
            break;
        case TipOperatie::CreeazaDosar:
            nume.dosare.insert(operatie.cale);
            break;
        case TipOperatie::Scrie:
        case TipOperatie::Goleste:
        case TipOperatie::GolesteNume:
            break;
    }
}

void ModelCadere::GolesteDosarul(const std::string& dosar) {
    // The flag stays with a change that cannot become durable yet, so a later flush of another
    // folder can release it.
    for (std::size_t i = 0; i < inAsteptare_.size(); ++i)
        if (DosarulOperatiei(inAsteptare_[i]) == dosar) golite_[i] = true;
    // What is durable with everything it depends on joins the durable names, in order.
    std::vector<Operatie> raman;
    std::vector<bool> goliteRaman;
    for (std::size_t i = 0; i < inAsteptare_.size(); ++i) {
        // One forward pass is enough, since a change can be held back only by an earlier one. With
        // "/a/n" and then "/a/n/x" pending, a flush of "/a/n" flags x but leaves it queued behind
        // its folder; a flush of "/a" then releases both, in order.
        bool liber = golite_[i];
        for (std::size_t j = 0; liber && j < raman.size(); ++j)
            if (DependeDe(inAsteptare_[i], raman[j])) liber = false;
        if (liber) {
            AplicaPeNume(inAsteptare_[i], durabile_);
        } else {
            raman.push_back(inAsteptare_[i]);
            goliteRaman.push_back(golite_[i]);
        }
    }
    inAsteptare_ = std::move(raman);
    golite_ = std::move(goliteRaman);
}

void ModelCadere::Aplica(const Operatie& operatie) {
    switch (operatie.tip) {
        case TipOperatie::Creeaza:
            // Both sides start empty and at equal versions, so until its first write the file has
            // one variant: empty.
            inoduri_[operatie.inod] = Inod{};
            variante_.erase(operatie.inod);
            inAsteptare_.push_back(operatie);
            golite_.push_back(false);
            break;
        case TipOperatie::Scrie: {
            Continut& curent = inoduri_[operatie.inod].curent;
            const auto inceput = static_cast<std::size_t>(operatie.pozitie);
            // A write past the end first fills the gap with zeros; a write inside the file leaves
            // its length alone.
            if (curent.octeti.size() < inceput + operatie.date.size())
                curent.octeti.resize(inceput + operatie.date.size(), '\0');
            std::memcpy(curent.octeti.data() + inceput, operatie.date.data(), operatie.date.size());
            // Each write takes a new version even if it repeats the old bytes, so the file counts
            // as dirty until it is flushed.
            curent.versiune = urmatoareaVersiune_++;
            variante_.erase(operatie.inod);
            break;
        }
        case TipOperatie::Goleste: {
            Inod& inod = inoduri_[operatie.inod];
            // Copies the version along with the bytes, which makes the file clean again. Its name
            // is untouched and may still be lost.
            inod.durabil = inod.curent;
            variante_.erase(operatie.inod);
            break;
        }
        case TipOperatie::MutaDurabil:
            inAsteptare_.push_back(operatie);
            golite_.push_back(false);
            // The rename must be queued before this call: its folder is the target's parent, so
            // the flush covers it along with the folder's earlier changes.
            GolesteDosarul(DosarulOperatiei(operatie));
            break;
        case TipOperatie::GolesteNume:
            // Here the path is the flushed folder itself, not an entry whose parent must be found.
            GolesteDosarul(operatie.cale);
            break;
        case TipOperatie::Redenumeste:
        case TipOperatie::Sterge:
        case TipOperatie::CreeazaDosar:
            inAsteptare_.push_back(operatie);
            golite_.push_back(false);
            break;
    }
}

// Lists what may remain of an inode's bytes, computed once and kept until Aplica changes that
// inode. Index 0 is the durable content and index 1, on a dirty file, the full new content;
// StariSistematice relies on both positions. The reference survives the addition of other inodes,
// since a map does not move its elements.
const std::vector<ModelCadere::Varianta>& ModelCadere::Variante(std::int64_t id) {
    const auto gasit = variante_.find(id);
    if (gasit != variante_.end()) return gasit->second;
    std::vector<Varianta>& variante = variante_[id];
    const Inod& inod = inoduri_.at(id);
    variante.push_back(Varianta{Fel::Durabil, 0});
    if (inod.curent.versiune == inod.durabil.versiune) return variante;
    variante.push_back(Varianta{Fel::Tot, 0});
    const std::string& vechi = inod.durabil.octeti;
    const std::string& nou = inod.curent.octeti;
    std::vector<std::size_t> murdare;
    for (std::size_t pagina = 0; pagina < nou.size(); pagina += kBloc)
        if (!PaginiEgale(vechi, nou, pagina)) murdare.push_back(pagina);
    // A new version with equal bytes and padding still has two variants, which differ in version
    // or in length, but there is no page to tear.
    if (murdare.empty()) return variante;
    std::vector<std::size_t> taieturi;
    // Cuts start one page after the first changed one. For 10000 bytes written to an empty file
    // they fall at 4096 and 8192.
    for (std::size_t taietura = murdare.front() + kBloc; taietura < nou.size(); taietura += kBloc)
        taieturi.push_back(taietura);
    taieturi = Rarite(taieturi);
    // An append torn mid-way, as a line of a journal can be.
    if (nou.size() > vechi.size() && nou.compare(0, vechi.size(), vechi) == 0) {
        // Added after the thinning, so it is not dropped. From 0 to 10000 bytes the middle is
        // 5000; a one-byte append rounds down to the old length and is skipped, as is a middle on
        // a page boundary, which is a cut of the other kind.
        const std::size_t mijloc = vechi.size() + (nou.size() - vechi.size()) / 2;
        if (mijloc % kBloc != 0 && mijloc > vechi.size()) taieturi.push_back(mijloc);
    }
    for (const std::size_t taietura : taieturi) variante.push_back(Varianta{Fel::Taiat, taietura});
    for (const std::size_t pagina : Rarite(murdare)) {
        // A page that held durable bytes is rewritten in place: it keeps them or takes the new
        // ones. Only a page past the durable end may read as a hole of zeros.
        const std::string zero(std::min(kBloc, nou.size() - pagina), '\0');
        if (pagina >= vechi.size()) {
            if (nou.compare(pagina, zero.size(), zero) != 0) variante.push_back(Varianta{Fel::Zero, pagina});
        } else {
            variante.push_back(Varianta{Fel::Vechi, pagina});
        }
    }
    return variante;
}

Continut ModelCadere::Materializeaza(std::int64_t id, const Varianta& varianta) {
    const Inod& inod = inoduri_.at(id);
    switch (varianta.fel) {
        case Fel::Durabil: return inod.durabil;
        case Fel::Tot: return inod.curent;
        // A cut file takes a fresh version, so it does not carry the finished file's time.
        case Fel::Taiat: return Continut{inod.curent.octeti.substr(0, varianta.unde), urmatoareaVersiune_++};
        case Fel::Zero:
        case Fel::Vechi: {
            // The final size and time: what a size-and-time check sees as the finished file.
            Continut rupt = inod.curent;
            const std::size_t lungime = std::min(kBloc, rupt.octeti.size() - varianta.unde);
            // Starts from zeros and lays the durable bytes over them. If 5000 bytes grew to 10000,
            // the old page at 4096 gets 904 durable bytes and zeros for the rest.
            std::string pagina(lungime, '\0');
            if (varianta.fel == Fel::Vechi && varianta.unde < inod.durabil.octeti.size())
                inod.durabil.octeti.copy(pagina.data(), std::min(lungime, inod.durabil.octeti.size() - varianta.unde),
                                         varianta.unde);
            rupt.octeti.replace(varianta.unde, lungime, pagina);
            return rupt;
        }
    }
    return inod.durabil;
}

// The caller must pass the later index first: DependeDe compares paths and knows nothing of order.
bool ModelCadere::Depinde(std::size_t ulterioara, std::size_t anterioara) const {
    return DependeDe(inAsteptare_[ulterioara], inAsteptare_[anterioara]);
}

void ModelCadere::Inchide(Supravietuitoare& raman) const {
    // Going from last to first makes one pass transitive: a change pulled in here has a lower
    // index, so its own needs are still to be visited.
    for (std::size_t j = raman.size(); j-- > 0;)
        if (raman[j])
            for (std::size_t i = 0; i < j; ++i)
                if (Depinde(j, i)) raman[i] = true;
    // A durable change survives exactly when all it depends on does.
    for (std::size_t j = 0; j < raman.size(); ++j) {
        // Goes forward so that earlier durable changes are settled first. With an unflushed folder
        // at 0 and a flushed file inside it at 1, choosing only the folder brings the file in, and
        // choosing neither leaves both out.
        if (!golite_[j]) continue;
        bool toate = true;
        for (std::size_t i = 0; i < j && toate; ++i)
            if (Depinde(j, i) && !raman[i]) toate = false;
        raman[j] = toate;
    }
}

ModelCadere::Nume ModelCadere::NumeCu(const Supravietuitoare& raman) const {
    // Replays the survivors in recorded order on a copy, so the durable names stay unchanged and a
    // later rename sees the result of an earlier one.
    Nume nume = durabile_;
    for (std::size_t i = 0; i < inAsteptare_.size(); ++i)
        if (raman[i]) AplicaPeNume(inAsteptare_[i], nume);
    return nume;
}

// Gives the inodes that have a surviving name and more than one variant, each once and in path
// order. A file whose name is lost has no bytes to choose.
std::vector<std::int64_t> ModelCadere::Murdare(const Supravietuitoare& raman) {
    std::vector<std::int64_t> ale;
    for (const auto& [cale, inod] : NumeCu(raman).fisiere)
        if (Variante(inod).size() > 1 && std::find(ale.begin(), ale.end(), inod) == ale.end()) ale.push_back(inod);
    return ale;
}

ImagineDisc ModelCadere::Construieste(const Supravietuitoare& raman, const Alegeri& alegeri) {
    const Nume nume = NumeCu(raman);
    ImagineDisc imagine;
    imagine.dosare = nume.dosare;
    for (const auto& [cale, inod] : nume.fisiere) {
        const auto alegere = alegeri.find(inod);
        // An inode without a choice gets its durable bytes, so an empty map of choices means that
        // no unflushed byte survived.
        imagine.fisiere[cale] = alegere == alegeri.end() ? inoduri_.at(inod).durabil
                                                         : Materializeaza(inod, Variante(inod)[alegere->second]);
    }
    return imagine;
}

double ModelCadere::NumarStari() {
    // Pending changes counted as free (an upper bound when some depend on others).
    double numar = 1;
    for (std::size_t i = 0; i < inAsteptare_.size(); ++i)
        if (!golite_[i]) numar *= 2;
    // Multiplies over all inodes, named or not: two free changes and one file with five variants
    // give 4 * 5 = 20.
    for (const auto& [id, inod] : inoduri_) numar *= static_cast<double>(Variante(id).size());
    return numar;
}

// The first two results must stay nothing and everything, in that order, because Stari keeps
// exactly these two when it samples.
std::vector<ImagineDisc> ModelCadere::StariSistematice(bool omisiuni, std::int64_t rupturi) {
    const std::size_t n = inAsteptare_.size();
    const auto toate = [this](Alegeri& alegeri, const Supravietuitoare& raman) {
        for (const std::int64_t inod : Murdare(raman)) alegeri[inod] = 1;
    };
    std::vector<ImagineDisc> stari;
    Supravietuitoare nimic(n, false);
    Inchide(nimic);
    stari.push_back(Construieste(nimic, {}));
    const Supravietuitoare tot(n, true);
    Alegeri totul;
    toate(totul, tot);
    stari.push_back(Construieste(tot, totul));
    for (std::size_t omisa = 0; omisa < n && omisiuni; ++omisa) {
        // A flushed change cannot be lost by itself; it goes only with something it depends on.
        if (golite_[omisa]) continue;
        // Lost with it: every later change that depends on it.
        Supravietuitoare raman(n, true);
        raman[omisa] = false;
        // The forward order carries the loss along a chain: if 2 needs 1 and 3 needs 2, omitting 1
        // drops 2 and then 3.
        for (std::size_t j = omisa + 1; j < n; ++j)
            for (std::size_t i = 0; i < j && raman[j]; ++i)
                if (!raman[i] && Depinde(j, i)) raman[j] = false;
        Inchide(raman);
        if (raman[omisa]) continue;
        Alegeri alegeri;
        toate(alegeri, raman);
        stari.push_back(Construieste(raman, alegeri));
    }
    for (const std::int64_t inod : Murdare(tot)) {
        if (rupturi != kToate && inod != rupturi) continue;
        for (std::size_t varianta = 0; varianta < Variante(inod).size(); ++varianta) {
            // Variant 1 is the full content, which would repeat the second state above.
            if (varianta == 1) continue;
            Alegeri alegeri = totul;
            alegeri[inod] = varianta;
            stari.push_back(Construieste(tot, alegeri));
        }
    }
    return stari;
}

ImagineDisc ModelCadere::StareAleatoare(std::mt19937_64& aleator) {
    Supravietuitoare raman(inAsteptare_.size());
    for (std::size_t i = 0; i < raman.size(); ++i) raman[i] = std::uniform_int_distribution<int>(0, 1)(aleator) == 1;
    // Closing after the coin flips adds what the kept changes need, so a change that others depend
    // on survives more often than one in two.
    Inchide(raman);
    Alegeri alegeri;
    for (const std::int64_t inod : Murdare(raman))
        alegeri[inod] = std::uniform_int_distribution<std::size_t>(0, Variante(inod).size() - 1)(aleator);
    return Construieste(raman, alegeri);
}

std::vector<ImagineDisc> ModelCadere::Stari(std::size_t maxim, std::mt19937_64& aleator) {
    const std::size_t n = inAsteptare_.size();
    // Every closed set of surviving operations, while there are few, with the number of states
    // each gives, counted up to maxim + 1.
    std::vector<Supravietuitoare> multimi;
    std::size_t total = 0;
    // Up to 12 pending changes there are at most 4096 masks to try; beyond that the states are
    // sampled.
    if (n <= 12) {
        for (unsigned long masca = 0; masca < (1ul << n) && total <= maxim; ++masca) {
            Supravietuitoare raman(n);
            for (std::size_t i = 0; i < n; ++i) raman[i] = ((masca >> i) & 1u) != 0;
            Supravietuitoare inchisa = raman;
            Inchide(inchisa);
            // A mask that closing would alter is skipped, since the closed set has its own mask.
            // Each allowed set is thus counted once.
            if (inchisa != raman) continue;
            std::size_t produs = 1;
            // The cap at maxim + 1 keeps the product from overflowing and still shows that the
            // limit was passed.
            for (const std::int64_t inod : Murdare(raman)) produs = std::min(produs * Variante(inod).size(), maxim + 1);
            total += produs;
            multimi.push_back(std::move(raman));
        }
    } else {
        total = maxim + 1;
    }
    std::vector<ImagineDisc> stari;
    if (total <= maxim) {
        for (const Supravietuitoare& raman : multimi) {
            const std::vector<std::int64_t> ale = Murdare(raman);
            Alegeri alegeri;
            for (const std::int64_t inod : ale) alegeri[inod] = 0;
            // Counts through the choices like an odometer whose first file turns fastest: with 2
            // and 3 variants it gives 6 states. Without dirty files the inner loop has nothing to
            // advance and one state is built.
            for (;;) {
                stari.push_back(Construieste(raman, alegeri));
                std::size_t i = 0;
                for (; i < ale.size(); ++i) {
                    if (++alegeri[ale[i]] < Variante(ale[i]).size()) break;
                    alegeri[ale[i]] = 0;
                }
                if (i == ale.size()) break;
            }
        }
        return stari;
    }
    stari = StariSistematice();
    // Keeps the two extremes even when maxim is below 2. The states drawn after them may repeat.
    stari.resize(std::min<std::size_t>(stari.size(), 2));
    while (stari.size() < maxim) stari.push_back(StareAleatoare(aleator));
    return stari;
}

}  // namespace lansator::teste
