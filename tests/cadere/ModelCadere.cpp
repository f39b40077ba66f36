/*
 * Replays recorded disk operations and lists the disk images a power cut could leave after them.
 * Aplica takes the operations in recorded order and splits them: file bytes go to inoduri_, which
 * keeps a durable and a current copy of each file, while name changes queue in inAsteptare_ until
 * a durable one moves them into durabile_. Stari picks which queued changes survive and which
 * bytes each dirty file holds, and Construieste replays that pick on a copy of the durable names.
 * Stari may be called after any step, as it leaves names and bytes untouched.
 */
#include "cadere/ModelCadere.h"

#include <algorithm>
#include <cstring>

namespace lansator::teste {
namespace {

constexpr std::size_t kBloc = 4096;

// The first range is cut to the shorter length because this form of std::mismatch does not check
// the end of the second. When one string begins the other, the result is the shorter length.
std::size_t PrefixComun(const std::string& a, const std::string& b) {
    const auto diferenta = std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(std::min(a.size(), b.size())),
                                         b.begin());
    return static_cast<std::size_t>(diferenta.first - a.begin());
}

}  // namespace

ModelCadere::ModelCadere(const ImagineDisc& inceput) {
    // Ids as DiscMemorie gives them to an image: in path order from 1.
    std::int64_t id = 1;
    for (const auto& [cale, continut] : inceput.fisiere) {
        // Both copies carry the same version, so Variante sees a starting file as clean until it
        // is written.
        inoduri_[id] = Inod{continut, continut};
        durabile_.fisiere[cale] = id++;
    }
    durabile_.dosare = inceput.dosare;
}

void ModelCadere::AplicaPeNume(const Operatie& operatie, Nume& nume) {
    switch (operatie.tip) {
        case TipOperatie::Creeaza:
            nume.fisiere[operatie.cale] = operatie.inod;
            break;
        case TipOperatie::Redenumeste:
        case TipOperatie::MutaDurabil: {
            const auto gasit = nume.fisiere.find(operatie.cale);
            if (gasit == nume.fisiere.end()) break;
            // The inode is read before erase, which invalidates the iterator. Erasing before the
            // assignment also keeps the name when source and target are equal.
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

void ModelCadere::Aplica(const Operatie& operatie) {
    switch (operatie.tip) {
        case TipOperatie::Creeaza:
            inoduri_[operatie.inod] = Inod{};
            inAsteptare_.push_back(operatie);
            break;
        case TipOperatie::Scrie: {
            Continut& curent = inoduri_[operatie.inod].curent;
            const auto inceput = static_cast<std::size_t>(operatie.pozitie);
            // A write past the end fills the gap with zeros: 2 bytes at position 5 of a 3 byte
            // file give 7 bytes. A write inside the file never shortens it.
            if (curent.octeti.size() < inceput + operatie.date.size())
                curent.octeti.resize(inceput + operatie.date.size(), '\0');
            std::memcpy(curent.octeti.data() + inceput, operatie.date.data(), operatie.date.size());
            // A fresh number marks the file dirty even when the bytes written equal the old ones.
            curent.versiune = urmatoareaVersiune_++;
            break;
        }
        case TipOperatie::Goleste: {
            Inod& inod = inoduri_[operatie.inod];
            inod.durabil = inod.curent;
            break;
        }
        case TipOperatie::MutaDurabil:
        case TipOperatie::GolesteNume:
            // The operation joins the queue first, so the replay ends with it and the earlier
            // changes reach durabile_ in order. Unflushed bytes stay unflushed, even in the file a
            // durable rename moves.
            inAsteptare_.push_back(operatie);
            for (const Operatie& asteptata : inAsteptare_) AplicaPeNume(asteptata, durabile_);
            inAsteptare_.clear();
            break;
        case TipOperatie::Redenumeste:
        case TipOperatie::Sterge:
        case TipOperatie::CreeazaDosar:
            inAsteptare_.push_back(operatie);
            break;
    }
}

std::vector<Continut> ModelCadere::Variante(const Inod& inod) {
    std::vector<Continut> variante{inod.durabil};
    if (inod.curent.versiune == inod.durabil.versiune) return variante;
    variante.push_back(inod.curent);
    const std::size_t prefix = PrefixComun(inod.durabil.octeti, inod.curent.octeti);
    // A cut inside the shared prefix would hold no new bytes, so cuts start at the first boundary
    // past it: a prefix of 5000 gives 8192. An empty durable copy and 10000 current bytes give
    // cuts at 4096 and 8192; the full length is already variant 1.
    for (std::size_t taietura = (prefix / kBloc + 1) * kBloc; taietura < inod.curent.octeti.size(); taietura += kBloc) {
        Continut taiat{inod.curent.octeti.substr(0, taietura), 0};
        variante.push_back(std::move(taiat));
    }
    return variante;
}

bool ModelCadere::Depinde(std::size_t ulterioara, std::size_t anterioara) const {
    const Operatie& a = inAsteptare_[anterioara];
    const Operatie& b = inAsteptare_[ulterioara];
    // Operations without a target leave tinta empty; without the check, two of them would seem to
    // share a name.
    const auto atinge = [](const Operatie& operatie, const std::string& cale) {
        return !cale.empty() && (operatie.cale == cale || operatie.tinta == cale);
    };
    // The slash test keeps siblings apart: /a/x lies in /a, /ab does not.
    const auto sub = [](const std::string& cale, const std::string& dosar) {
        return !cale.empty() && cale.size() > dosar.size() && cale.compare(0, dosar.size(), dosar) == 0 &&
               cale[dosar.size()] == '/';
    };
    if (a.tip == TipOperatie::CreeazaDosar && (sub(b.cale, a.cale) || sub(b.tinta, a.cale))) return true;
    return atinge(b, a.cale) || atinge(b, a.tinta);
}

void ModelCadere::Inchide(Supravietuitoare& raman) const {
    // Going from the last operation down makes one pass enough, as an operation added at i is
    // visited later itself. For create /t, rename /t to /v, delete /v, keeping the delete adds the
    // rename, which then adds the create.
    for (std::size_t j = raman.size(); j-- > 0;)
        if (raman[j])
            for (std::size_t i = 0; i < j; ++i)
                if (Depinde(j, i)) raman[i] = true;
}

ImagineDisc ModelCadere::Construieste(const Supravietuitoare& raman, const std::map<std::int64_t, std::size_t>& alegeri,
                                      const std::map<std::int64_t, std::vector<Continut>>& variante) const {
    Nume nume = durabile_;
    for (std::size_t i = 0; i < inAsteptare_.size(); ++i)
        if (raman[i]) AplicaPeNume(inAsteptare_[i], nume);
    ImagineDisc imagine;
    imagine.dosare = nume.dosare;
    for (const auto& [cale, inod] : nume.fisiere) {
        const auto alegere = alegeri.find(inod);
        imagine.fisiere[cale] = alegere == alegeri.end() ? inoduri_.at(inod).durabil
                                                         : variante.at(inod)[alegere->second];
    }
    return imagine;
}

std::vector<ImagineDisc> ModelCadere::Stari(std::size_t maxim, std::mt19937_64& aleator) {
    // The files that are dirty: only those a surviving name reaches matter, but any name may.
    std::map<std::int64_t, std::vector<Continut>> variante;
    for (const auto& [id, inod] : inoduri_) {
        std::vector<Continut> ale = Variante(inod);
        if (ale.size() < 2) continue;
        for (std::size_t i = 2; i < ale.size(); ++i) ale[i].versiune = urmatoareaVersiune_++;
        variante[id] = std::move(ale);
    }
    const std::size_t n = inAsteptare_.size();
    // Lists the dirty inodes that a name reaches under this set, each once; an unreachable one
    // would only multiply identical images.
    const auto murdare = [&](const Supravietuitoare& raman) {
        Nume nume = durabile_;
        for (std::size_t i = 0; i < n; ++i)
            if (raman[i]) AplicaPeNume(inAsteptare_[i], nume);
        std::vector<std::int64_t> ale;
        for (const auto& [cale, inod] : nume.fisiere)
            if (variante.count(inod) != 0 && std::find(ale.begin(), ale.end(), inod) == ale.end()) ale.push_back(inod);
        return ale;
    };
    // Every closed set of surviving operations, while there are few, with the number of states
    // each gives, counted up to maxim + 1.
    std::vector<Supravietuitoare> multimi;
    std::size_t total = 0;
    if (n <= 12) {
        for (unsigned long masca = 0; masca < (1ul << n) && total <= maxim; ++masca) {
            Supravietuitoare raman(n);
            for (std::size_t i = 0; i < n; ++i) raman[i] = ((masca >> i) & 1u) != 0;
            Supravietuitoare inchisa = raman;
            Inchide(inchisa);
            // Only sets that closing leaves unchanged count, so no closed set is listed twice.
            if (inchisa != raman) continue;
            std::size_t produs = 1;
            // The cap keeps the product from overflowing. With one pending create whose file has
            // unflushed bytes and no cut, the empty set gives 1 state and the full set 2, so total
            // is 3.
            for (const std::int64_t inod : murdare(raman)) produs = std::min(produs * variante[inod].size(), maxim + 1);
            total += produs;
            multimi.push_back(std::move(raman));
        }
    } else {
        total = maxim + 1;
    }
    std::vector<ImagineDisc> stari;
    if (total <= maxim) {
        for (const Supravietuitoare& raman : multimi) {
            const std::vector<std::int64_t> ale = murdare(raman);
            std::map<std::int64_t, std::size_t> alegeri;
            for (const std::int64_t inod : ale) alegeri[inod] = 0;
            // alegeri counts like an odometer over ale: sizes 2 and 3 give 00, 10, 01, 11, 02, 12.
            // The loop ends when every digit has wrapped; with no dirty file it yields one state.
            for (;;) {
                stari.push_back(Construieste(raman, alegeri, variante));
                std::size_t i = 0;
                for (; i < ale.size(); ++i) {
                    if (++alegeri[ale[i]] < variante[ale[i]].size()) break;
                    alegeri[ale[i]] = 0;
                }
                if (i == ale.size()) break;
            }
        }
        return stari;
    }
    const auto extrem = [&](bool tot) {
        std::map<std::int64_t, std::size_t> alegeri;
        // Choice 1 exists for each entry, since clean files were left out of variante.
        for (const auto& [inod, ale] : variante) alegeri[inod] = tot ? 1 : 0;
        return Construieste(Supravietuitoare(n, tot), alegeri, variante);
    };
    stari.push_back(extrem(false));
    stari.push_back(extrem(true));
    while (stari.size() < maxim) {
        Supravietuitoare raman(n);
        for (std::size_t i = 0; i < n; ++i) raman[i] = std::uniform_int_distribution<int>(0, 1)(aleator) == 1;
        Inchide(raman);
        std::map<std::int64_t, std::size_t> alegeri;
        for (const auto& [inod, ale] : variante) {
            // A third each: absent, present, cut somewhere.
            const int fel = std::uniform_int_distribution<int>(0, ale.size() > 2 ? 2 : 1)(aleator);
            alegeri[inod] = fel < 2 ? static_cast<std::size_t>(fel)
                                    : std::uniform_int_distribution<std::size_t>(2, ale.size() - 1)(aleator);
        }
        stari.push_back(Construieste(raman, alegeri, variante));
    }
    return stari;
}

}  // namespace lansator::teste
