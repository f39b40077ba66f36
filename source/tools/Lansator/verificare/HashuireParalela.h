#pragma once
// Hashing many files on several threads. A queued task is taken by the first free thread, the
// largest first, so that one big file started last does not leave the other threads idle.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "comun/ControlRulare.h"
#include "disc/Disc.h"

namespace lansator {

// The processor's cores as the system reports them; 1 when it does not say.
unsigned NucleeMasina();

class HashuireParalela {
public:
    // Runs one task, given by the number it was queued with, on a thread of the pool.
    using Sarcina = std::function<void(HashuireParalela&, std::size_t)>;

    // fire worker threads; with 0 (or when no thread can be started) each task runs on the
    // calling thread inside Adauga. control, when given, pauses and cancels every task at its
    // next block; it must outlive the pool.
    HashuireParalela(unsigned fire, Sarcina sarcina, ControlRulare* control = nullptr);
    // Queued tasks are dropped, running ones stop at their next PoateContinua, threads are joined.
    ~HashuireParalela();
    HashuireParalela(const HashuireParalela&) = delete;
    HashuireParalela& operator=(const HashuireParalela&) = delete;

    unsigned Fire() const { return static_cast<unsigned>(fire_.size()); }

    // Queues a task; octeti orders the queue, the largest first.
    void Adauga(std::size_t numar, std::int64_t octeti);
    // When more than maxim tasks wait to start, waits until no more than half of maxim do.
    void LimiteazaCoada(std::size_t maxim);
    // Waits until every queued task is done, at most for limita; true when they are.
    bool AsteaptaTerminarea(std::chrono::milliseconds limita);
    void AsteaptaTerminarea();

    // Asked by a task before each block it reads: waits while the threads are stopped or the
    // run is paused; false when the pool is being destroyed or the run cancelled, and the task
    // should give up.
    bool PoateContinua();

    // While it lives no task starts and no block is read; built once every thread waits.
    class Oprire {
    public:
        explicit Oprire(HashuireParalela& hashuire);
        ~Oprire();
        Oprire(const Oprire&) = delete;
        Oprire& operator=(const Oprire&) = delete;

    private:
        HashuireParalela& hashuire_;
    };

private:
    void Lucreaza() noexcept;
    void RidicaExceptia();  // lacat_ held

    Sarcina sarcina_;
    ControlRulare* control_;
    std::mutex lacat_;
    std::condition_variable pentruLucratori_;
    std::condition_variable pentruApelant_;
    std::vector<std::pair<std::int64_t, std::size_t>> coada_;  // heap: largest, then first queued
    std::size_t neterminate_ = 0;   // queued or running
    unsigned activi_ = 0;           // threads inside a task and not waiting in PoateContinua
    std::size_t coadaAsteptata_ = 0;  // the caller waits for the queue to shrink to this
    bool apelantAsteapta_ = false;
    bool opriti_ = false;
    std::atomic<bool> oprireCeruta_{false};
    bool inchis_ = false;
    std::exception_ptr exceptie_;
    std::vector<std::thread> fire_;
};

// One file to hash, for HashuiesteInParalel.
struct SarcinaHash {
    std::string caleLocala;
    std::int64_t octeti = 0;
    std::string sha256;  // filled in when reusit
    bool reusit = false;
};

// Called on the calling thread about ten times a second while files are hashed, and once at
// the end: bytes of the files done so far, and of all files.
using FunctieProgresOcteti = std::function<void(std::int64_t facuti, std::int64_t total)>;

// Hashes every file on fire threads (0: one per core). True when every file was hashed.
bool HashuiesteInParalel(Disc& disc, std::vector<SarcinaHash>& sarcini, unsigned fire,
                         const FunctieProgresOcteti& laProgres);

}  // namespace lansator
