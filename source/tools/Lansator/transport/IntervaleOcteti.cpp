/*
 * Tracks how much of an ordered list of byte ranges has arrived and passes the bytes to a sink.
 * Livreaza takes bytes that must match the ranges exactly, while Extrage picks the wanted parts
 * out of a longer stream; both send through Trimite, which alone advances the position. Urmatorul
 * and Ramase read that position to tell what to ask for next.
 */
#include "transport/IntervaleOcteti.h"

#include <utility>

namespace lansator {

bool IntervaleValide(const std::vector<IntervalOcteti>& intervale) {
    // Starting at 0 also rejects negative offsets. Touching ranges such as 0-10 and 10-20 pass,
    // and so does an empty list.
    long long sfarsit = 0;
    for (const IntervalOcteti& interval : intervale) {
        if (interval.deLa < sfarsit || interval.panaLa <= interval.deLa) return false;
        sfarsit = interval.panaLa;
    }
    return true;
}

std::string ValoareRange(const std::vector<IntervalOcteti>& intervale, std::size_t maximCaractere,
                         std::size_t& cate) {
    std::string valoare = "bytes=";
    cate = 0;
    for (const IntervalOcteti& interval : intervale) {
        const std::string text =
            (cate > 0 ? "," : "") + std::to_string(interval.deLa) + "-" + std::to_string(interval.panaLa - 1);
        // The comma counts towards the limit: "bytes=0-99" has 10 characters and ",200-299" adds
        // 8, so a limit of 17 names one range and 18 names both.
        if (cate > 0 && valoare.size() + text.size() > maximCaractere) break;
        valoare += text;
        ++cate;
    }
    return valoare;
}

StareIntervale::StareIntervale(std::vector<IntervalOcteti> intervale, const FunctieDateLa& laDate)
    : intervale_(std::move(intervale)), laDate_(laDate) {}

long long StareIntervale::Urmatorul() const { return Complet() ? -1 : intervale_[curent_].deLa + inCurent_; }

std::vector<IntervalOcteti> StareIntervale::Ramase() const {
    std::vector<IntervalOcteti> ramase;
    for (std::size_t i = curent_; i < intervale_.size(); ++i) ramase.push_back(intervale_[i]);
    // Only the first remaining range can be partly received, so only its start moves.
    if (!ramase.empty()) ramase.front().deLa += inCurent_;
    return ramase;
}

// lungime must not reach past the current range, since its end is detected by equality. Progress
// is recorded before the sink runs, so a block the sink refuses still counts as delivered.
bool StareIntervale::Trimite(const char* date, unsigned lungime) {
    const long long pozitie = Urmatorul();
    inCurent_ += lungime;
    livrati_ += lungime;
    if (inCurent_ == intervale_[curent_].panaLa - intervale_[curent_].deLa) {
        ++curent_;
        inCurent_ = 0;
    }
    if (laDate_ && !laDate_(pozitie, date, lungime)) oprit_ = true;
    return !oprit_;
}

bool StareIntervale::Livreaza(long long pozitie, const char* date, unsigned lungime, std::string& eroare) {
    while (lungime > 0) {
        if (Complet() || pozitie != Urmatorul()) {
            eroare = "octeti necerui la " + std::to_string(pozitie) +
                     (Complet() ? std::string(" dupa ultimul interval") : ", asteptam " + std::to_string(Urmatorul()));
            return false;
        }
        const long long loc = intervale_[curent_].panaLa - pozitie;
        // Splits at range ends: 15 bytes at 0 for ranges 0-10 and 10-20 go out as 10 and 5. If the
        // second range began at 20, the first 10 would be delivered before the error.
        const unsigned parte = loc < lungime ? static_cast<unsigned>(loc) : lungime;
        if (!Trimite(date, parte)) return false;
        date += parte;
        pozitie += parte;
        lungime -= parte;
    }
    return true;
}

bool StareIntervale::Extrage(long long pozitie, const char* date, unsigned lungime) {
    const long long sfarsit = pozitie + lungime;
    while (!Complet() && Urmatorul() < sfarsit) {
        const long long urmatorul = Urmatorul();
        // Skips unwanted bytes: a block covering 0 to 100 with ranges 10-20 and 50-60 sends 10
        // bytes from 10, then 10 from 50. Blocks must come without gaps, as a start beyond
        // Urmatorul() is not detected.
        if (urmatorul > pozitie) {
            date += urmatorul - pozitie;
            pozitie = urmatorul;
        }
        const long long panaLa = intervale_[curent_].panaLa < sfarsit ? intervale_[curent_].panaLa : sfarsit;
        if (!Trimite(date, static_cast<unsigned>(panaLa - pozitie))) return false;
        date += panaLa - pozitie;
        pozitie = panaLa;
    }
    return !Complet();
}

}  // namespace lansator
