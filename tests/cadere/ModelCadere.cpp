#include "cadere/ModelCadere.h"

#include <algorithm>
#include <cstring>

namespace lansator::teste {
namespace {

constexpr std::size_t kBloc = 4096;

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
            if (curent.octeti.size() < inceput + operatie.date.size())
                curent.octeti.resize(inceput + operatie.date.size(), '\0');
            std::memcpy(curent.octeti.data() + inceput, operatie.date.data(), operatie.date.size());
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
    for (std::size_t taietura = (prefix / kBloc + 1) * kBloc; taietura < inod.curent.octeti.size(); taietura += kBloc) {
        Continut taiat{inod.curent.octeti.substr(0, taietura), 0};
        variante.push_back(std::move(taiat));
    }
    return variante;
}

ImagineDisc ModelCadere::Construieste(std::size_t prefix, const std::map<std::int64_t, std::size_t>& alegeri,
                                      const std::map<std::int64_t, std::vector<Continut>>& variante) const {
    Nume nume = durabile_;
    for (std::size_t i = 0; i < prefix; ++i) AplicaPeNume(inAsteptare_[i], nume);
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
    // How many states there are, counted up to maxim + 1: per metadata prefix, the product of the
    // choices of the dirty files its names reach.
    const auto reunite = [&](std::size_t prefix) {
        Nume nume = durabile_;
        for (std::size_t i = 0; i < prefix; ++i) AplicaPeNume(inAsteptare_[i], nume);
        std::vector<std::int64_t> murdare;
        for (const auto& [cale, inod] : nume.fisiere)
            if (variante.count(inod) != 0 && std::find(murdare.begin(), murdare.end(), inod) == murdare.end())
                murdare.push_back(inod);
        return murdare;
    };
    std::size_t total = 0;
    for (std::size_t prefix = 0; prefix <= inAsteptare_.size() && total <= maxim; ++prefix) {
        std::size_t produs = 1;
        for (const std::int64_t inod : reunite(prefix)) produs = std::min(produs * variante[inod].size(), maxim + 1);
        total += produs;
    }
    std::vector<ImagineDisc> stari;
    if (total <= maxim) {
        for (std::size_t prefix = 0; prefix <= inAsteptare_.size(); ++prefix) {
            const std::vector<std::int64_t> murdare = reunite(prefix);
            std::map<std::int64_t, std::size_t> alegeri;
            for (const std::int64_t inod : murdare) alegeri[inod] = 0;
            for (;;) {
                stari.push_back(Construieste(prefix, alegeri, variante));
                std::size_t i = 0;
                for (; i < murdare.size(); ++i) {
                    if (++alegeri[murdare[i]] < variante[murdare[i]].size()) break;
                    alegeri[murdare[i]] = 0;
                }
                if (i == murdare.size()) break;
            }
        }
        return stari;
    }
    const auto extrem = [&](bool tot) {
        std::map<std::int64_t, std::size_t> alegeri;
        for (const auto& [inod, ale] : variante) alegeri[inod] = tot ? 1 : 0;
        return Construieste(tot ? inAsteptare_.size() : 0, alegeri, variante);
    };
    stari.push_back(extrem(false));
    stari.push_back(extrem(true));
    while (stari.size() < maxim) {
        const std::size_t prefix = std::uniform_int_distribution<std::size_t>(0, inAsteptare_.size())(aleator);
        std::map<std::int64_t, std::size_t> alegeri;
        for (const auto& [inod, ale] : variante) {
            // A third each: absent, present, cut somewhere.
            const int fel = std::uniform_int_distribution<int>(0, ale.size() > 2 ? 2 : 1)(aleator);
            alegeri[inod] = fel < 2 ? static_cast<std::size_t>(fel)
                                    : std::uniform_int_distribution<std::size_t>(2, ale.size() - 1)(aleator);
        }
        stari.push_back(Construieste(prefix, alegeri, variante));
    }
    return stari;
}

}  // namespace lansator::teste
