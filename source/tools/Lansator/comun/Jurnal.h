#pragma once
// The diagnostic log as the engine sees it: one event per call, which the implementation writes
// as one line with the time and the thread. Writing it never fails visibly: a log that cannot be
// written is no reason to stop.
#include <cstddef>
#include <string>

namespace lansator {

class IJurnal {
public:
    virtual ~IJurnal() = default;
    // eveniment: UTF-8 text without the time, the thread or a line break.
    virtual void Scrie(const std::string& eveniment) noexcept = 0;
};

// Writes nothing: the log of callers that give none.
IJurnal& JurnalNul();

// A moment in UTC, field by field as the system clock gives it.
struct MomentUtc {
    int an = 1970;
    int luna = 1;
    int zi = 1;
    int ora = 0;
    int minut = 0;
    int secunda = 0;
    int milisecunda = 0;
};

// Longer events are cut (at a UTF-8 character boundary) to this many bytes.
inline constexpr std::size_t kLungimeMaximaEveniment = 2048;

// "2026-12-14T01:55:04.123Z [eticheta] eveniment\n", with the event made safe for a one-line
// log that support people read: control characters (line breaks included) become spaces, and
// the query string and fragment of every http:// or https:// URL are dropped, since they may
// carry secrets.
std::string LinieJurnal(const MomentUtc& moment, const std::string& eticheta, const std::string& eveniment);

// text with the "?..." and "#..." part of every http:// or https:// URL in it removed; a URL
// ends at a space, a quote or an angle bracket.
std::string FaraInterogari(const std::string& text);

}  // namespace lansator
