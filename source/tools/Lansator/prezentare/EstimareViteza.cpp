#include "prezentare/EstimareViteza.h"

#include <cmath>

void EstimareViteza::Reia(std::int64_t octetiTotal) {
    esantioane_.clear();
    octetiTotal_ = octetiTotal;
    viteza_ = 0.0;
}

void EstimareViteza::Adauga(std::uint32_t moment, std::int64_t octetiFacuti, std::int64_t octetiTotal,
                            bool inTransfer) {
    if (!inTransfer || octetiTotal != octetiTotal_ ||
        (!esantioane_.empty() && octetiFacuti < esantioane_.back().octeti)) {
        Reia(octetiTotal);
        if (!inTransfer) return;
    }
    esantioane_.push_back({moment, octetiFacuti});
    // Differences of ticks stay right across the wrap; the oldest sample kept is the last one
    // at or before the window's start, so the window is always covered whole.
    while (esantioane_.size() > 2 && moment - esantioane_[1].moment >= kFereastraMs) esantioane_.pop_front();
    const std::uint32_t durata = moment - esantioane_.front().moment;
    if (durata < kPrimaEstimareMs) return;
    if (viteza_ > 0.0 && moment - ultimaEstimare_ < kReimprospatareMs) return;
    viteza_ = static_cast<double>(octetiFacuti - esantioane_.front().octeti) * 1000.0 / durata;
    ultimaEstimare_ = moment;
}

std::int64_t SecundeRamase(std::int64_t octetiFacuti, std::int64_t octetiTotal, double octetiPeSecunda) {
    return static_cast<std::int64_t>(std::ceil(static_cast<double>(octetiTotal - octetiFacuti) / octetiPeSecunda));
}
