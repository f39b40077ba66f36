#pragma once
// Pause and cancel requests for one run, shared by the thread that asks and every thread that
// does the work: the transfers, the hashing threads and the run itself check it between blocks.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace lansator {

// The error text of work given up because the run was cancelled.
inline constexpr const char* kTextAnulat = "anulat";

class ControlRulare {
public:
    void Pauza(bool ceruta);
    bool InPauza() const;
    // Pause to resume and back; ignored once cancelled.
    void ComutaPauza();

    // For good: every wait below returns false from now on.
    void Anuleaza();
    bool Anulat() const;
    // Paused or cancelled: a transfer gives up its current block.
    bool Oprit() const;

    // Waits while paused; false when cancelled, before or during the wait.
    bool AsteaptaContinuarea();
    // Waits for durata unless cancelled first; false when cancelled.
    bool Asteapta(std::chrono::milliseconds durata);

private:
    mutable std::mutex lacat_;
    std::condition_variable schimbare_;
    bool pauza_ = false;
    bool anulat_ = false;
};

}  // namespace lansator
