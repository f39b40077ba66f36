#pragma once
// One resource read through several responses: a transfer that was cut (a dropped connection,
// a pause) goes on with a new request from the first byte the caller has not received, so the
// caller's sink sees every byte once and in order.
#include "transport/IHttp.h"

namespace lansator {

class FluxReluat {
public:
    // laDate is the caller's sink (may be empty: the bytes are then only counted); it must
    // outlive the object.
    FluxReluat(long long deLa, const FunctieDate& laDate);
    // The sinks it hands out point back at it.
    FluxReluat(const FluxReluat&) = delete;
    FluxReluat& operator=(const FluxReluat&) = delete;

    // The offset the next request asks from: the caller's deLa, or 0 when the caller's own
    // response was a 200 (the whole resource), plus what the caller has received.
    long long Inceput() const { return baza_ + livrati_; }
    long long Livrati() const { return livrati_; }

    // The sink of a request whose response the caller sees as its own; its status is in cod
    // before the first block. Nothing received so far.
    FunctieDate Prima(const int& cod);

    // The sink of a request asked from Inceput() after a cut. Its status, in cod before the
    // first block, must be 206, or 200 (the whole resource again: what the caller already has
    // is dropped); any other stops it before its body reaches the caller.
    FunctieDate Urmatoare(const int& cod);

    // Whether a later request's status lets its body continue the caller's stream.
    static bool StatusContinuabil(int cod) { return cod == 200 || cod == 206; }

private:
    bool Livreaza(const char* date, unsigned marime);

    long long deLa_;
    const FunctieDate& laDate_;
    long long baza_;
    long long livrati_ = 0;
    long long deSarit_ = 0;
    bool statusVerificat_ = false;
};

}  // namespace lansator
