#pragma once
// lansator.log: the events of the launchers of one user, appended line by line by every launcher
// process at once, and kept under a size limit by moving it to lansator.1.log.
#include <windows.h>

#include <string>

#include "platforma/ManerWindows.h"
#include "comun/Jurnal.h"

inline constexpr long long kLimitaJurnal = 1048576;

class JurnalFisier : public lansator::IJurnal {
public:
    // dosar: the folder of lansator.log (no trailing separator); limita: the size no log passes.
    explicit JurnalFisier(const std::wstring& dosar, long long limita = kLimitaJurnal);

    // Appends the event's line with one WriteFile on a handle opened for appending only, so that
    // lines of several writers never mix. A line that would take the log past the limit first
    // moves it over lansator.1.log, under a mutex named after the log that all writers share.
    // Failures are ignored; nothing escapes.
    void Scrie(const std::string& eveniment) noexcept override;

    // Whether the folder takes the log: it exists and lansator.log can be opened for appending.
    bool Scriibil() const noexcept;

    const std::wstring& Cale() const noexcept { return cale_; }

private:
    void RotesteInainteDe(std::size_t lungimeLinie) const;

    std::wstring cale_;
    std::wstring caleVeche_;
    long long limita_;
    ManerWindows mutex_;  // empty when it could not be made: lines are still whole, the log may pass the limit
};

// The calling thread's name in the lines it writes, e.g. "sincronizare"; a thread that never
// names itself is shown by its id. nume must live as long as the thread.
void NumesteFirul(const char* nume) noexcept;
