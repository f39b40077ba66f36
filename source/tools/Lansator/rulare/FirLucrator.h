#pragma once
// A thread with its own stop token, for the launcher's workers: cancelling the parent cancels
// it, and the destructor cancels it and joins the thread.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "comun/ControlRulare.h"

namespace lansator {

class FirLucrator {
public:
    // parinte (may be null) is a stop that outlives this object, the program's own.
    explicit FirLucrator(ControlRulare* parinte);
    ~FirLucrator();
    FirLucrator(const FirLucrator&) = delete;
    FirLucrator& operator=(const FirLucrator&) = delete;

    // Runs lucru on the thread, once; lucru must not throw. False, with the reason in eroare,
    // when no thread could be started: the worker is then over.
    bool Porneste(std::function<void()> lucru, std::string& eroare);
    ControlRulare& Control() { return control_; }
    // lucru has returned (or never started).
    bool Incheiat() const;
    // Cancels and waits up to limita for the thread; true (and the thread joined) when it ended
    // in time.
    bool Opreste(std::chrono::milliseconds limita);

private:
    void Incheie();

    ControlRulare control_;
    InregistrareAnulare legaturaParinte_;
    mutable std::mutex lacat_;
    std::condition_variable sfarsit_;
    bool incheiat_ = false;
    std::thread fir_;
};

}  // namespace lansator
