#pragma once
// Pause and cancel requests for one run, shared by the thread that asks and every thread that
// does the work: the transfers, the hashing threads and the run itself check it between blocks.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>

namespace lansator {

// The error text of work given up because the run was cancelled.
inline constexpr const char* kTextAnulat = "anulat";

class ControlRulare;

// While it lives, its action runs once when the control is cancelled (at once when it already
// was). Its destructor waits for an action that is running: what the action touches may go
// away right after.
class InregistrareAnulare {
public:
    InregistrareAnulare() = default;
    ~InregistrareAnulare();
    InregistrareAnulare(InregistrareAnulare&& alta) noexcept;
    InregistrareAnulare& operator=(InregistrareAnulare&& alta) noexcept;
    InregistrareAnulare(const InregistrareAnulare&) = delete;
    InregistrareAnulare& operator=(const InregistrareAnulare&) = delete;

private:
    friend class ControlRulare;
    void Renunta();

    ControlRulare* control_ = nullptr;
    std::list<std::function<void()>>::iterator pozitie_;
};

class ControlRulare {
public:
    ControlRulare() = default;
    ControlRulare(const ControlRulare&) = delete;
    ControlRulare& operator=(const ControlRulare&) = delete;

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

    // actiune runs on the cancelling thread (or here, when already cancelled): what a wait
    // inside a system call needs to end at once, such as closing the handle it waits on.
    [[nodiscard]] InregistrareAnulare LaAnulare(std::function<void()> actiune);

private:
    friend class InregistrareAnulare;

    // Held while actions run and while the list changes, never with lacat_.
    std::mutex lacatActiuni_;
    std::list<std::function<void()>> actiuni_;
    mutable std::mutex lacat_;
    std::condition_variable schimbare_;
    bool pauza_ = false;
    bool anulat_ = false;
};

}  // namespace lansator
