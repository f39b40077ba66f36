#pragma once
// The engine's one progress record, filled by verification and by the download driver.
#include <cstdint>
#include <functional>
#include <string>

namespace lansator {

struct Progres {
    std::string faza;     // "verificare" or "descarcare"
    std::string element;  // manifest path of the entry being worked on
    std::int32_t fisierCurent = 0;
    std::int32_t fisiereTotal = 0;
    std::int64_t octetiFacuti = 0;
    std::int64_t octetiTotal = 0;
    double viteza = 0.0;  // bytes per second
    std::int64_t octetiRefolositi = 0;  // of the plan, taken from older copies: not in octetiTotal
};

// May be empty: reporting code then builds no record.
using FunctieProgres = std::function<void(const Progres&)>;

}  // namespace lansator
