#include "verificare/HashuireParalela.h"

#include <algorithm>
#include <system_error>

#include "sha256/Sha256.h"

namespace lansator {
namespace {

using Intrare = std::pair<std::int64_t, std::size_t>;

// Heap order: the largest file on top; of equal ones, the first queued.
bool MaiPutinUrgenta(const Intrare& a, const Intrare& b) {
    if (a.first != b.first) return a.first < b.first;
    return a.second > b.second;
}

}  // namespace

unsigned NucleeMasina() {
    const unsigned nuclee = std::thread::hardware_concurrency();
    return nuclee == 0 ? 1 : nuclee;
}

HashuireParalela::HashuireParalela(unsigned fire, Sarcina sarcina, ControlRulare* control)
    : sarcina_(std::move(sarcina)), control_(control) {
    try {
        fire_.reserve(fire);
        while (fire_.size() < fire) fire_.emplace_back(&HashuireParalela::Lucreaza, this);
    } catch (const std::system_error&) {
        // Fewer threads than asked: those started share the queue, or the caller works alone.
    }
}

HashuireParalela::~HashuireParalela() {
    {
        const std::lock_guard<std::mutex> blocat(lacat_);
        inchis_ = true;
        coada_.clear();
        opriti_ = false;
        oprireCeruta_.store(true);  // running tasks learn at their next block that they may stop
    }
    pentruLucratori_.notify_all();
    for (std::thread& fir : fire_) fir.join();
}

void HashuireParalela::Adauga(std::size_t numar, std::int64_t octeti) {
    if (fire_.empty()) {
        sarcina_(*this, numar);
        return;
    }
    {
        const std::lock_guard<std::mutex> blocat(lacat_);
        RidicaExceptia();
        coada_.emplace_back(octeti, numar);
        std::push_heap(coada_.begin(), coada_.end(), MaiPutinUrgenta);
        ++neterminate_;
    }
    pentruLucratori_.notify_one();
}

void HashuireParalela::LimiteazaCoada(std::size_t maxim) {
    if (fire_.empty()) return;
    std::unique_lock<std::mutex> blocat(lacat_);
    if (coada_.size() <= maxim) return;
    // Half of maxim, so that the caller is woken once per many tasks rather than for each.
    coadaAsteptata_ = maxim / 2;
    apelantAsteapta_ = true;
    pentruApelant_.wait(blocat, [this] { return coada_.size() <= coadaAsteptata_ || exceptie_; });
    apelantAsteapta_ = false;
    RidicaExceptia();
}

bool HashuireParalela::AsteaptaTerminarea(std::chrono::milliseconds limita) {
    if (fire_.empty()) return true;
    std::unique_lock<std::mutex> blocat(lacat_);
    pentruApelant_.wait_for(blocat, limita, [this] { return neterminate_ == 0 || exceptie_; });
    RidicaExceptia();
    return neterminate_ == 0;
}

void HashuireParalela::AsteaptaTerminarea() {
    if (fire_.empty()) return;
    std::unique_lock<std::mutex> blocat(lacat_);
    pentruApelant_.wait(blocat, [this] { return neterminate_ == 0 || exceptie_; });
    RidicaExceptia();
}

bool HashuireParalela::PoateContinua() {
    if (control_ != nullptr && !control_->AsteaptaContinuarea()) return false;
    if (!oprireCeruta_.load(std::memory_order_acquire)) return true;
    std::unique_lock<std::mutex> blocat(lacat_);
    if (opriti_) {
        if (--activi_ == 0) pentruApelant_.notify_all();
        pentruLucratori_.wait(blocat, [this] { return !opriti_ || inchis_; });
        ++activi_;
    }
    return !inchis_;
}

void HashuireParalela::Lucreaza() noexcept {
    std::unique_lock<std::mutex> blocat(lacat_);
    for (;;) {
        pentruLucratori_.wait(blocat, [this] { return inchis_ || (!opriti_ && !coada_.empty()); });
        if (inchis_) return;
        std::pop_heap(coada_.begin(), coada_.end(), MaiPutinUrgenta);
        const std::size_t numar = coada_.back().second;
        coada_.pop_back();
        ++activi_;
        if (apelantAsteapta_ && coada_.size() <= coadaAsteptata_) pentruApelant_.notify_all();
        blocat.unlock();
        std::exception_ptr exceptie;
        try {
            sarcina_(*this, numar);
        } catch (...) {
            exceptie = std::current_exception();
        }
        blocat.lock();
        --activi_;
        --neterminate_;
        if (exceptie && !exceptie_) {
            // The caller rethrows it at its next call; the tasks still queued are dropped.
            exceptie_ = exceptie;
            neterminate_ -= coada_.size();
            coada_.clear();
        }
        if (neterminate_ == 0 || exceptie_ || (opriti_ && activi_ == 0)) pentruApelant_.notify_all();
    }
}

void HashuireParalela::RidicaExceptia() {
    if (exceptie_) std::rethrow_exception(exceptie_);
}

HashuireParalela::Oprire::Oprire(HashuireParalela& hashuire) : hashuire_(hashuire) {
    if (hashuire_.fire_.empty()) return;
    std::unique_lock<std::mutex> blocat(hashuire_.lacat_);
    hashuire_.opriti_ = true;
    hashuire_.oprireCeruta_.store(true);
    hashuire_.pentruApelant_.wait(blocat, [this] { return hashuire_.activi_ == 0; });
}

HashuireParalela::Oprire::~Oprire() {
    if (hashuire_.fire_.empty()) return;
    {
        const std::lock_guard<std::mutex> blocat(hashuire_.lacat_);
        hashuire_.opriti_ = false;
        hashuire_.oprireCeruta_.store(hashuire_.inchis_);
    }
    hashuire_.pentruLucratori_.notify_all();
}

bool HashuiesteInParalel(Disc& disc, std::vector<SarcinaHash>& sarcini, unsigned fire,
                         const FunctieProgresOcteti& laProgres) {
    std::int64_t total = 0;
    for (const SarcinaHash& sarcina : sarcini) total += sarcina.octeti;
    std::atomic<std::int64_t> facuti{0};
    if (fire == 0) fire = NucleeMasina();
    const std::size_t deLucru = std::max<std::size_t>(sarcini.size(), 1);
    HashuireParalela hashuire(static_cast<unsigned>(std::min<std::size_t>(fire, deLucru)),
                              [&](HashuireParalela& h, std::size_t numar) {
                                  SarcinaHash& sarcina = sarcini[numar];
                                  sarcina.reusit = Sha256Fisier(disc, sarcina.caleLocala, sarcina.sha256,
                                                                [&h] { return h.PoateContinua(); });
                                  facuti += sarcina.octeti;
                              });
    for (std::size_t i = 0; i < sarcini.size(); ++i) hashuire.Adauga(i, sarcini[i].octeti);
    while (!hashuire.AsteaptaTerminarea(std::chrono::milliseconds(100))) {
        if (laProgres) laProgres(facuti.load(), total);
    }
    if (laProgres) laProgres(facuti.load(), total);
    return std::all_of(sarcini.begin(), sarcini.end(), [](const SarcinaHash& s) { return s.reusit; });
}

}  // namespace lansator
