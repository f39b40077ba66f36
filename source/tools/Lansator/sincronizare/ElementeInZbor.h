#pragma once
// Which of the entries downloading at once the progress names: the oldest still in flight, kept
// until it ends, so that the name does not change with every block of another transfer.
#include <cstddef>
#include <cstdint>
#include <set>

namespace lansator {

class ElementeInZbor {
public:
    void Incepe(std::size_t index) { inZbor_.insert(index); }
    void Termina(std::size_t index) { inZbor_.erase(index); }
    // The entry named: the lowest index in flight (entries start in the plan's order), or
    // `rezerva` when none is.
    std::size_t Numit(std::size_t rezerva) const { return inZbor_.empty() ? rezerva : *inZbor_.begin(); }
    // How many more are in flight besides the one named.
    std::int32_t Altele() const { return inZbor_.empty() ? 0 : static_cast<std::int32_t>(inZbor_.size() - 1); }

private:
    std::set<std::size_t> inZbor_;
};

}  // namespace lansator
