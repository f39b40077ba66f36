/*
 * Wraps the caller's sink for successive requests of one resource: Livreaza counts what the sink
 * accepted, Inceput turns that count into the next offset, and Urmatoare drops what a repeated 200
 * sends again.
 */
#include "transport/FluxReluat.h"

namespace lansator {

FluxReluat::FluxReluat(long long deLa, const FunctieDate& laDate) : deLa_(deLa), laDate_(laDate), baza_(deLa) {}

bool FluxReluat::Livreaza(const char* date, unsigned marime) {
    // A refused block is not counted, so Inceput still points at its first byte.
    if (laDate_ && !laDate_(date, marime)) return false;
    livrati_ += marime;
    return true;
}

FunctieDate FluxReluat::Prima(const int& cod) {
    return [this, &cod](const char* date, unsigned marime) {
        // A 200 is the resource from its first byte, whatever the range asked.
        baza_ = cod == 200 ? 0 : deLa_;
        return Livreaza(date, marime);
    };
}

FunctieDate FluxReluat::Urmatoare(const int& cod) {
    statusVerificat_ = false;
    deSarit_ = 0;
    const long long inceput = Inceput();
    return [this, &cod, inceput](const char* date, unsigned marime) {
        if (!statusVerificat_) {
            statusVerificat_ = true;
            if (!StatusContinuabil(cod)) return false;
            if (cod == 200) deSarit_ = inceput;
        }
        // With 100000 bytes to skip, a first block of 65536 is dropped whole and leaves 34464; the
        // next block of 65536 loses those and delivers 31072.
        if (deSarit_ > 0) {
            if (static_cast<long long>(marime) <= deSarit_) {
                deSarit_ -= marime;
                return true;
            }
            date += deSarit_;
            marime -= static_cast<unsigned>(deSarit_);
            deSarit_ = 0;
        }
        return Livreaza(date, marime);
    };
}

}  // namespace lansator
