// Walks every crash point of the scenarios (ScenariiCadere.h), each run on the in-memory disk.
// At each point it tries the states a fault needs first (ModelCadere::StariSistematice), then,
// while the time budget lasts, states drawn at random at every point; for a sample of them it
// crashes the recovery run too, at every point of its own, and recovers again. Each state is
// checked as found, then run again on against a good host and the result checked.
//
//   verificator_cadere [--samanta S] [--secunde T] [--scenariu NUME] [--fara-intrare-mare] [--primul]
// S replays a run (a fresh one each run otherwise; LANSATOR_CADERE_SAMANTA also sets it), T is
// the budget in seconds (LANSATOR_CADERE_SECUNDE; 120 by default, 1200 before a release).
// Prints "puncte de cadere: N; stari incercate: M; esuate: F; samanta: S"; each failure goes to
// stderr with the seed and its point.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "cadere/DiscMemorie.h"
#include "cadere/ModelCadere.h"
#include "cadere/ScenariiCadere.h"

namespace lansator::teste {
namespace {

using Ceas = std::chrono::steady_clock;
bool oprireLaPrimul = false;  // --primul: the first failure ends the run
constexpr std::size_t kDubleMaxime = 12;          // states per scenario whose recovery is crashed too
constexpr std::size_t kStariPePunctDublu = 3;     // per point of a recovery: the two extremes and one drawn

// Key for spotting a state already tried. Versions are left out, so images with the same folders,
// names and bytes give the same key even when different writes produced them.
std::string Amprenta(const ImagineDisc& imagine) {
    std::string amprenta;
    for (const std::string& dosar : imagine.dosare) amprenta += dosar + '\n';
    for (const auto& [cale, continut] : imagine.fisiere)
        amprenta += cale + ' ' + std::to_string(continut.octeti.size()) + ' ' +
                    std::to_string(std::hash<std::string>()(continut.octeti)) + '\n';
    return amprenta;
}

std::string Descrie(const Operatie& operatie, const std::map<std::int64_t, std::string>& numeInod) {
    std::string numit = operatie.cale;
    if (numit.empty()) {
        const auto nume = numeInod.find(operatie.inod);
        numit = nume == numeInod.end() ? "#" + std::to_string(operatie.inod) : nume->second;
    }
    return std::string(NumeOperatie(operatie.tip)) + " " + numit + (operatie.tinta.empty() ? "" : " -> " + operatie.tinta);
}

struct Cifre {
    std::size_t puncte = 0;
    std::size_t stari = 0;
    std::size_t esuate = 0;
    std::size_t dubluIncercate = 0;
    std::vector<double> stariPePunct;        // the model's count at each point
    std::vector<std::size_t> incercatePePunct;  // how many this run tried at each point
};

class Verificator {
public:
    // doarExtreme: only the two extremes at each point, and no drawn states (a scenario whose
    // every state costs a second or more, left whole to the long run).
    Verificator(const Scenariu& scenariu, const Cunoscute& cunoscute, std::uint64_t samanta, Cifre& cifre,
                bool doarExtreme)
        : scenariu_(scenariu), cunoscute_(cunoscute), samanta_(samanta), cifre_(cifre), aleator_(samanta),
          doarExtreme_(doarExtreme) {}

    bool Inregistreaza() {
        DiscMemorie disc(scenariu_.inceput, true, scenariu_.transferuri == 1);
        HttpScriptat http;
        Publica(http, scenariu_.lansare);
        std::string problema = RuleazaScenariul(scenariu_, disc, http);
        if (problema.empty()) problema = VerificaFinal(scenariu_, disc.Imagine());
        if (!problema.empty()) {
            Esec("punctul 0 (rularea inregistrata): " + problema);
            return false;
        }
        operatii_ = disc.Inregistrare();
        return true;
    }

    // One walk over every point: the systematic states when sistematic, else one drawn state
    // per point; stops at the deadline.
    void Parcurge(bool sistematic, Ceas::time_point termen) {
        ModelCadere model(scenariu_.inceput);
        std::map<std::int64_t, std::string> numeInod;
        for (std::size_t k = 0; k < operatii_.size(); ++k) {
            const Operatie& operatie = operatii_[k];
            model.Aplica(operatie);
            if (operatie.tip == TipOperatie::Creeaza) numeInod[operatie.inod] = operatie.cale;
            const std::string punct = "punctul " + std::to_string(k + 1) + " (dupa " + Descrie(operatie, numeInod) + ")";
            std::size_t incercate = 0;
            if (sistematic) {
                ++cifre_.puncte;
                cifre_.stariPePunct.push_back(model.NumarStari());
                // A change of one file's bytes adds that file's tears, a new name its omission;
                // the rest was tried at the last change of names, which they leave as it was.
                const TipOperatie tip = operatie.tip;
                const bool date = tip == TipOperatie::Scrie || tip == TipOperatie::Goleste;
                const bool nou = tip == TipOperatie::Creeaza || tip == TipOperatie::CreeazaDosar;
                std::vector<ImagineDisc> stari =
                    model.StariSistematice(!date, date ? operatie.inod : nou ? ModelCadere::kNiciuna : ModelCadere::kToate);
                if (doarExtreme_) stari.resize(2);
                for (const ImagineDisc& stare : stari) incercate += Incearca(stare, punct) ? 1 : 0;
                cifre_.incercatePePunct.push_back(incercate);
            } else {
                if (Ceas::now() >= termen || doarExtreme_) return;
                incercate = Incearca(model.StareAleatoare(aleator_), punct) ? 1 : 0;
                if (baza_ + k < cifre_.incercatePePunct.size()) cifre_.incercatePePunct[baza_ + k] += incercate;
            }
        }
    }

    // Crashes the recovery of the kept sample at every point of its own.
    void Dublu(Ceas::time_point termen) {
        // The torn journals first: the case a second crash exists for.
        std::vector<std::pair<std::string, ImagineDisc>> toate = cuJurnalRupt_;
        toate.insert(toate.end(), esantion_.begin(), esantion_.end());
        for (const auto& [punct, stare] : toate) {
            if (Ceas::now() >= termen || doarExtreme_) return;
            ImagineDisc ignorat;
            std::vector<Operatie> recuperare;
            if (!Recupereaza(scenariu_, stare, &ignorat, &recuperare).empty()) continue;  // already reported
            ModelCadere model(stare);
            std::map<std::int64_t, std::string> numeInod;
            for (std::size_t k = 0; k < recuperare.size(); ++k) {
                model.Aplica(recuperare[k]);
                if (recuperare[k].tip == TipOperatie::Creeaza) numeInod[recuperare[k].inod] = recuperare[k].cale;
                std::vector<ImagineDisc> stari = model.StariSistematice();
                stari.resize(std::min<std::size_t>(stari.size(), 2));
                while (stari.size() < kStariPePunctDublu) stari.push_back(model.StareAleatoare(aleator_));
                for (const ImagineDisc& aDoua : stari) {
                    ++cifre_.dubluIncercate;
                    ++cifre_.stari;
                    const std::string unde = punct + ", apoi reluarea la punctul " + std::to_string(k + 1) + " (dupa " +
                                             Descrie(recuperare[k], numeInod) + ")";
                    std::string problema = VerificaStarea(scenariu_, cunoscute_, aDoua);
                    if (problema.empty()) problema = Recupereaza(scenariu_, aDoua, nullptr, nullptr);
                    if (!problema.empty()) Esec(unde + ": " + problema);
                }
            }
        }
    }

    void PornesteNumararea() { baza_ = cifre_.incercatePePunct.size(); }

private:
    bool Incearca(const ImagineDisc& stare, const std::string& punct) {
        if (!incercate_.insert(Amprenta(stare)).second) return false;
        ++cifre_.stari;
        std::string problema = VerificaStarea(scenariu_, cunoscute_, stare);
        if (problema.empty()) problema = Recupereaza(scenariu_, stare, nullptr, nullptr);
        if (!problema.empty()) {
            Esec(punct + ": " + problema);
            return true;
        }
        Esantioneaza(stare, punct);
        return true;
    }

    // Keeps every state with a journal line torn short (the case a second crash finds), and a
    // reservoir sample of the others.
    void Esantioneaza(const ImagineDisc& stare, const std::string& punct) {
        const auto jurnal = stare.fisiere.find(CaleJoc("stare_descarcare.jurnal"));
        const bool rupt = jurnal != stare.fisiere.end() && !jurnal->second.octeti.empty() &&
                          jurnal->second.octeti.back() != '\n';
        if (rupt && cuJurnalRupt_.size() < kDubleMaxime / 2) {
            cuJurnalRupt_.emplace_back(punct, stare);
            return;
        }
        ++vazute_;
        if (esantion_.size() < kDubleMaxime / 2) {
            esantion_.emplace_back(punct, stare);
        } else {
            const std::size_t loc = std::uniform_int_distribution<std::size_t>(0, vazute_ - 1)(aleator_);
            if (loc < esantion_.size()) esantion_[loc] = {punct, stare};
        }
    }

    void Esec(const std::string& text) {
        ++cifre_.esuate;
        std::cerr << "samanta " << samanta_ << ", " << scenariu_.nume << ", " << text << "\n";
        if (oprireLaPrimul) std::exit(1);
    }

    const Scenariu& scenariu_;
    const Cunoscute& cunoscute_;
    const std::uint64_t samanta_;
    Cifre& cifre_;
    std::mt19937_64 aleator_;
    std::vector<Operatie> operatii_;
    std::set<std::string> incercate_;
    std::vector<std::pair<std::string, ImagineDisc>> cuJurnalRupt_;
    std::vector<std::pair<std::string, ImagineDisc>> esantion_;  // a reservoir of the others
    std::size_t vazute_ = 0;
    std::size_t baza_ = 0;
    const bool doarExtreme_;
};

std::string Argument(int argc, char** argv, const char* nume, const char* variabila) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], nume) == 0) return argv[i + 1];
    const char* valoare = std::getenv(variabila);
    return valoare != nullptr ? valoare : "";
}

template <typename T>
T Mediana(std::vector<T> valori) {
    if (valori.empty()) return T();
    std::nth_element(valori.begin(), valori.begin() + static_cast<std::ptrdiff_t>(valori.size() / 2), valori.end());
    return valori[valori.size() / 2];
}

}  // namespace
}  // namespace lansator::teste

int main(int argc, char** argv) {
    using namespace lansator::teste;
    const auto inceput = Ceas::now();
    const std::string textSamanta = Argument(argc, argv, "--samanta", "LANSATOR_CADERE_SAMANTA");
    const std::string textSecunde = Argument(argc, argv, "--secunde", "LANSATOR_CADERE_SECUNDE");
    const std::uint64_t samanta = textSamanta.empty() ? std::random_device()() : std::strtoull(textSamanta.c_str(), nullptr, 10);
    const long secunde = textSecunde.empty() ? 120 : std::strtol(textSecunde.c_str(), nullptr, 10);
    bool cuIntrareMare = true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--fara-intrare-mare") == 0) cuIntrareMare = false;
        else if (std::strcmp(argv[i], "--primul") == 0) oprireLaPrimul = true;
    const auto termen = inceput + std::chrono::seconds(secunde);
    // Ten minutes or more: the run before a release, which tries the costly scenarios whole.
    const bool lung = secunde >= 600;
    std::printf("samanta: %llu; buget: %ld s\n", static_cast<unsigned long long>(samanta), secunde);
    std::fflush(stdout);

    const std::string doar = Argument(argc, argv, "--scenariu", "LANSATOR_CADERE_SCENARIU");
    std::vector<Scenariu> scenarii = Scenarii(cuIntrareMare);
    Cunoscute cunoscute;
    for (const Scenariu& scenariu : scenarii) {
        cunoscute.lansari[VersiuneaLansarii(scenariu.lansare)] = &scenariu.lansare;
        cunoscute.lansatoare.insert(scenariu.lansatorInitial);
        const auto lansator = scenariu.lansare.fisiere.find("Lansator.exe");
        if (lansator != scenariu.lansare.fisiere.end()) cunoscute.lansatoare.insert(lansator->second);
    }
    Cifre cifre;
    std::vector<std::unique_ptr<Verificator>> verificatoare;
    for (std::size_t i = 0; i < scenarii.size(); ++i) {
        if (!doar.empty() && scenarii[i].nume != doar) continue;
        auto verificator = std::make_unique<Verificator>(scenarii[i], cunoscute, samanta + i, cifre,
                                                          scenarii[i].scump && !lung);
        verificator->PornesteNumararea();
        const auto pornit = Ceas::now();
        const std::size_t inainte = cifre.stari;
        if (verificator->Inregistreaza()) verificator->Parcurge(true, termen);
        std::fprintf(stderr, "%s: %zu stari in %lld ms\n", scenarii[i].nume.c_str(), cifre.stari - inainte,
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(Ceas::now() - pornit).count()));
        verificatoare.push_back(std::move(verificator));
    }
    const auto dupaSistematice = Ceas::now();
    // A quarter of what is left for second crashes, the rest for drawn states; the second crashes
    // get 20 s at least, even past the budget: the torn journals are tried first within them.
    const auto termenDublu =
        std::max(dupaSistematice + (termen - dupaSistematice) / 4, dupaSistematice + std::chrono::seconds(20));
    for (auto& verificator : verificatoare) verificator->Dublu(termenDublu);
    while (Ceas::now() < termen)
        for (auto& verificator : verificatoare) verificator->Parcurge(false, termen);

    const auto durata = std::chrono::duration_cast<std::chrono::seconds>(Ceas::now() - inceput).count();
    std::vector<double> stari = cifre.stariPePunct;
    std::sort(stari.begin(), stari.end());
    std::printf("stari pe punct (modelul): min %.3g, mediana %.3g, max %.3g; incercate pe punct: min %zu, mediana %zu, "
                "max %zu; dupa o a doua cadere: %zu; timp: %lld s (sistematice %lld s)\n",
                stari.empty() ? 0.0 : stari.front(), Mediana(stari), stari.empty() ? 0.0 : stari.back(),
                cifre.incercatePePunct.empty() ? 0 : *std::min_element(cifre.incercatePePunct.begin(), cifre.incercatePePunct.end()),
                Mediana(cifre.incercatePePunct),
                cifre.incercatePePunct.empty() ? 0 : *std::max_element(cifre.incercatePePunct.begin(), cifre.incercatePePunct.end()),
                cifre.dubluIncercate, static_cast<long long>(durata),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(dupaSistematice - inceput).count()));
    std::printf("puncte de cadere: %zu; stari incercate: %zu; esuate: %zu; samanta: %llu\n", cifre.puncte, cifre.stari,
                cifre.esuate, static_cast<unsigned long long>(samanta));
    return cifre.esuate == 0 ? 0 : 1;
}
