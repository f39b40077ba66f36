/*
 * Downloads the rest of a large resource as numbered pieces over several connections and delivers
 * them as one ordered stream. Get starts one thread per client; each runs Preluare::Preia, which
 * claims the next piece, fetches it and stores it in gata_. Meanwhile the calling thread runs
 * Livreaza, which hands pieces over by index and moves the window that lets more be claimed. Both
 * sides share their state under lacat_ and wake each other through schimbare_. The first failure
 * is recorded and stops the fetching, and Get turns it into a result once the threads are joined.
 */
#include "transport/HttpIntervaleParalele.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace lansator {
namespace {

// IHttp promises its sinks blocks of 1 to 65536 bytes, so a piece of several megabytes is cut to
// this size before it is handed over.
constexpr std::size_t kBlocLivrat = 65536;

// Why the fetching ended. Transport covers failed or short answers and exceptions, Stare a status
// other than 200 or 206, and IntregIgnorat a 200 given to a range request. Get treats them
// differently when no piece has been handed over.
enum class Esec { Niciunul, Transport, Stare, IntregIgnorat };

// The pieces of one Get: taken in order by the fetching threads, handed over in order by the
// calling thread. A piece is started only within `fereastra` pieces of the next to hand over.
class Preluare {
public:
    // The piece count is rounded up: 10 bytes left in pieces of 4 give (10 + 3) / 4 = 3, the last
    // holding 2 bytes. bucata must be positive, which Get checks first. url is kept by reference
    // and must outlive the object.
    Preluare(const std::string& url, long long deLa, long long marime, long long bucata, std::size_t fereastra)
        : url_(url), deLa_(deLa), marime_(marime), bucata_(bucata), fereastra_(fereastra),
          bucati_(static_cast<std::size_t>((marime - deLa + bucata - 1) / bucata)) {}

    // A fetching thread: pieces through client until none is left or the transfer stops.
    void Preia(IHttp& client) {
        for (;;) {
            std::vector<char> date;
            std::size_t index = 0;
            {
                std::unique_lock<std::mutex> blocare(lacat_);
                // A thread sleeps here while the window is full. It wakes when Livreaza finishes a
                // piece, or when the transfer stops.
                schimbare_.wait(blocare, [this] {
                    return oprit_ || urmatoareaPreluata_ >= bucati_ ||
                           urmatoareaPreluata_ < urmatoareaLivrata_ + fereastra_;
                });
                if (oprit_ || urmatoareaPreluata_ >= bucati_) return;
                index = urmatoareaPreluata_++;
                // Reusing the buffer of a delivered piece avoids allocating several megabytes
                // again for each one.
                if (!libere_.empty()) {
                    date = std::move(libere_.back());
                    libere_.pop_back();
                }
            }
            // With deLa 100, pieces of 40 and marime_ 210, index 2 covers 180 to 210: the end is
            // capped at the resource size, so this piece has 30 bytes.
            const long long inceput = deLa_ + static_cast<long long>(index) * bucata_;
            const long long sfarsit = std::min(marime_, inceput + bucata_);
            const auto lungimeBucata = static_cast<std::size_t>(sfarsit - inceput);
            date.clear();
            date.reserve(lungimeBucata);
            int cod = 0;
            long long lungime = -1;
            DetaliuEroare eroare;
            const FunctieDate adauga = [&](const char* bloc, unsigned marime) {
                // cod is already set when the first block comes, so the body of a 200 or an error
                // page is refused at once and never mixed into the piece. The atomic flag lets a
                // stop take effect at the next block without taking lacat_.
                if (opritAtomic_.load() || cod != 206) return false;
                // Bytes beyond the piece are dropped, and the return below ends the transfer as
                // soon as the piece is full.
                const std::size_t parte = std::min<std::size_t>(marime, lungimeBucata - date.size());
                date.insert(date.end(), bloc, bloc + parte);
                return date.size() < lungimeBucata;
            };
            const bool primit = client.GetInterval(url_, inceput, sfarsit, adauga, cod, lungime, eroare);
            const std::lock_guard<std::mutex> blocare(lacat_);
            // Once the transfer has stopped, late results are discarded, so the first recorded
            // failure is not overwritten.
            if (oprit_) return;
            if (!primit) {
                Opreste(Esec::Transport, cod, eroare);
            } else if (cod == 200) {
                Opreste(Esec::IntregIgnorat, cod, Incomplet(inceput, sfarsit));
            } else if (cod != 206) {
                Opreste(Esec::Stare, cod, Detaliu(CodDetaliu::HttpPentru, {std::to_string(cod), url_}));
            } else if (date.size() < lungimeBucata) {
                // A 206 that ended early counts as a transport failure, because handing over a
                // short piece would shift everything after it.
                Opreste(Esec::Transport, cod, Incomplet(inceput, sfarsit));
            } else {
                gata_.emplace(index, std::move(date));
                schimbare_.notify_all();
            }
        }
    }

    // The calling thread: every piece to laDate in order. Returns the number handed over whole;
    // stops at the first piece that failed, or when laDate refuses (oprit set).
    std::size_t Livreaza(const FunctieDate& laDate, bool& opritDeSink) {
        for (std::size_t index = 0; index < bucati_; ++index) {
            std::vector<char> date;
            {
                std::unique_lock<std::mutex> blocare(lacat_);
                // Pieces finish in any order, so this waits for exactly the next index. After a
                // failure, pieces already in gata_ are still delivered until the first gap: with 0
                // and 1 ready and 2 failed, the result is 2.
                schimbare_.wait(blocare, [&] { return gata_.count(index) != 0 || esec_ != Esec::Niciunul; });
                const auto gasita = gata_.find(index);
                if (gasita == gata_.end()) return index;
                date = std::move(gasita->second);
                gata_.erase(gasita);
            }
            for (std::size_t pozitie = 0; pozitie < date.size(); pozitie += kBlocLivrat) {
                const std::size_t bloc = std::min(kBlocLivrat, date.size() - pozitie);
                if (!laDate(date.data() + pozitie, static_cast<unsigned>(bloc))) {
                    opritDeSink = true;
                    // Stops the threads without setting esec_, because a refusal by the sink is
                    // not a failure.
                    Opreste();
                    return index;
                }
            }
            // The window moves only after the whole piece has gone to the sink, so a slow sink
            // holds back the fetching instead of letting pieces pile up.
            const std::lock_guard<std::mutex> blocare(lacat_);
            urmatoareaLivrata_ = index + 1;
            libere_.push_back(std::move(date));
            schimbare_.notify_all();
        }
        return bucati_;
    }

    // A fetching thread that met an exception: the transfer fails with its text.
    void Esueaza(DetaliuEroare eroare) {
        const std::lock_guard<std::mutex> blocare(lacat_);
        if (!oprit_) Opreste(Esec::Transport, 0, std::move(eroare));
    }

    // Takes lacat_ itself, so it must not be called with the lock held; code that holds it uses
    // the overload with a reason.
    void Opreste() {
        const std::lock_guard<std::mutex> blocare(lacat_);
        oprit_ = true;
        opritAtomic_.store(true);
        schimbare_.notify_all();
    }

    // These getters read without the lock, so Motiv, CodEsec and Eroare are meant for after the
    // fetching threads have been joined.
    Esec Motiv() const { return esec_; }
    int CodEsec() const { return codEsec_; }
    const DetaliuEroare& Eroare() const { return eroare_; }
    std::size_t Bucati() const { return bucati_; }

private:
    // With lacat_ held: the first failure ends the transfer.
    DetaliuEroare Incomplet(long long inceput, long long sfarsit) const {
        // sfarsit is exclusive while the text names the last byte, hence the - 1.
        return Detaliu(CodDetaliu::IntervalIncomplet, {std::to_string(inceput), std::to_string(sfarsit - 1), url_});
    }

    void Opreste(Esec motiv, int cod, DetaliuEroare eroare) {
        esec_ = motiv;
        codEsec_ = cod;
        eroare_ = std::move(eroare);
        oprit_ = true;
        opritAtomic_.store(true);
        schimbare_.notify_all();
    }

    const std::string& url_;
    const long long deLa_;
    const long long marime_;
    const long long bucata_;
    const std::size_t fereastra_;
    const std::size_t bucati_;

    std::mutex lacat_;
    std::condition_variable schimbare_;
    // Claimed pieces stay between urmatoareaLivrata_ and urmatoareaLivrata_ + fereastra_; both
    // counters change only under lacat_.
    std::size_t urmatoareaPreluata_ = 0;
    std::size_t urmatoareaLivrata_ = 0;
    std::map<std::size_t, std::vector<char>> gata_;
    std::vector<std::vector<char>> libere_;  // buffers of pieces handed over, for the next ones
    bool oprit_ = false;
    std::atomic<bool> opritAtomic_{false};  // read by the sinks, without the lock
    Esec esec_ = Esec::Niciunul;
    int codEsec_ = 0;
    DetaliuEroare eroare_;
};

// The fetching threads of one Get, stopped and joined however the Get ends.
class FirePreluare {
public:
    explicit FirePreluare(Preluare& preluare) : preluare_(preluare) {}
    // Stopping comes before joining, otherwise a thread waiting on a full window would never wake.
    // This also covers an exception thrown by the caller's sink.
    ~FirePreluare() {
        preluare_.Opreste();
        for (std::thread& fir : fire_) fir.join();
    }
    FirePreluare(const FirePreluare&) = delete;
    FirePreluare& operator=(const FirePreluare&) = delete;

    // A client whose thread cannot be started is left out.
    void Porneste(IHttp& client) {
        try {
            fire_.emplace_back([this, &client] {
                // An exception leaving a thread's function would end the whole process, so it is
                // turned into a failure of this transfer.
                try {
                    preluare_.Preia(client);
                } catch (const std::exception& exceptie) {
                    preluare_.Esueaza(Detaliu(CodDetaliu::EroareNeasteptataCu, {exceptie.what()}));
                } catch (...) {
                    preluare_.Esueaza(Detaliu(CodDetaliu::EroareNeasteptata));
                }
            });
        } catch (const std::system_error&) {
            // Fewer connections only make it slower.
        }
    }
    bool Gol() const { return fire_.empty(); }
    void Asteapta() {
        for (std::thread& fir : fire_) fir.join();
        // Clearing the list keeps the destructor from joining the same threads twice.
        fire_.clear();
    }

private:
    Preluare& preluare_;
    std::vector<std::thread> fire_;
};

}  // namespace

HttpIntervaleParalele::HttpIntervaleParalele(IHttp& interior, std::string url, long long marime, FabricaHttp fabrica,
                                             OptiuniIntervale optiuni)
    : interior_(interior), url_(std::move(url)), marime_(marime), fabrica_(std::move(fabrica)), optiuni_(optiuni) {}

bool HttpIntervaleParalele::Get(const std::string& url, long long deLa, const FunctieDate& laDate, int& codHttp,
                                long long& lungime, DetaliuEroare& eroare) {
    // What counts is the part still missing: 100 MiB resumed at 40 MiB leaves 60, under the
    // default prag of 64 MiB, and uses one connection.
    if (url != url_ || !laDate || optiuni_.conexiuni < 2 || optiuni_.bucata <= 0 || marime_ - deLa < optiuni_.prag ||
        deLa < 0)
        return interior_.Get(url, deLa, laDate, codHttp, lungime, eroare);

    std::vector<std::unique_ptr<IHttp>> clienti;
    // Counting starts at 1 because interior_ is the first connection: conexiuni 4 asks the factory
    // for 3 more.
    for (unsigned i = 1; i < optiuni_.conexiuni && fabrica_; ++i) {
        std::unique_ptr<IHttp> client = fabrica_();
        if (!client) break;
        clienti.push_back(std::move(client));
    }
    if (clienti.empty()) return interior_.Get(url, deLa, laDate, codHttp, lungime, eroare);

    // Three extra clients give a window of 6 pieces, which at 4 MiB each is 24 MiB of piece data
    // at most.
    Preluare preluare(url_, deLa, marime_, optiuni_.bucata, clienti.size() + 3);
    std::size_t livrate = 0;
    bool opritDeSink = false;
    {
        FirePreluare fire(preluare);
        fire.Porneste(interior_);
        for (const std::unique_ptr<IHttp>& client : clienti) fire.Porneste(*client);
        if (fire.Gol()) return interior_.Get(url, deLa, laDate, codHttp, lungime, eroare);
        // Set before the first block, as IHttp requires, to what a single request from deLa would
        // have reported.
        codHttp = deLa > 0 ? 206 : 200;
        lungime = marime_ - deLa;
        livrate = preluare.Livreaza(laDate, opritDeSink);
        // The threads must be finished before the failure is read below and before the clients are
        // used again.
        fire.Asteapta();
    }
    if (opritDeSink || livrate == preluare.Bucati()) return true;
    if (livrate == 0) {
        // Nothing handed over yet: the host's own answer stands as it would for one connection.
        if (preluare.Motiv() == Esec::IntregIgnorat) return interior_.Get(url, deLa, laDate, codHttp, lungime, eroare);
        if (preluare.Motiv() == Esec::Stare) {
            codHttp = preluare.CodEsec();
            return true;
        }
    }
    // Reached with some pieces already delivered, or with a transport failure on the first; the
    // caller keeps the bytes it was given.
    eroare = preluare.Eroare();
    return false;
}

}  // namespace lansator
