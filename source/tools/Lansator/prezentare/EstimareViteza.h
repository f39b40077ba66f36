#pragma once
// Speed and time left as the window and the console show them: steady figures from the bytes
// of the last few seconds, not the last block's.
#include <cstdint>
#include <deque>

// Fed with every copy of the launcher's record and at every tick of the window's timer. The
// speed is the bytes done over the last kFereastraMs divided by that time; it is first given
// once kPrimaEstimareMs of transfer have been seen and then refreshed once every
// kReimprospatareMs, so that the figures hold still between refreshes. A pause, a stage
// without transfer, a new total or bytes that go back start it over: the speed is unknown (0)
// again until kPrimaEstimareMs have passed.
class EstimareViteza {
public:
    static constexpr std::uint32_t kFereastraMs = 5000;
    static constexpr std::uint32_t kPrimaEstimareMs = 2000;
    static constexpr std::uint32_t kReimprospatareMs = 1000;

    // moment: a millisecond tick (it may wrap); inTransfer: bytes are moving and not paused.
    void Adauga(std::uint32_t moment, std::int64_t octetiFacuti, std::int64_t octetiTotal, bool inTransfer);
    // Bytes per second, 0 while unknown.
    double Viteza() const { return viteza_; }

private:
    struct Esantion {
        std::uint32_t moment;
        std::int64_t octeti;
    };
    void Reia(std::int64_t octetiTotal);

    std::deque<Esantion> esantioane_;
    std::int64_t octetiTotal_ = -1;
    std::uint32_t ultimaEstimare_ = 0;
    double viteza_ = 0.0;
};

// Whole seconds to bring octetiTotal at the given speed, rounded up; called only when
// octetiFacuti < octetiTotal and the speed is above 0.
std::int64_t SecundeRamase(std::int64_t octetiFacuti, std::int64_t octetiTotal, double octetiPeSecunda);
