#pragma once
// The engine's one progress record, filled by verification and by the download driver.
#include <cstdint>
#include <functional>
#include <string>

namespace lansator {

// Which pass reports: the check of the files on disk or the transfer of the missing ones.
enum class FazaProgres : std::int32_t { Verificare, Descarcare };

struct Progres {
    FazaProgres faza = FazaProgres::Verificare;
    std::string element;  // manifest path of the entry being worked on
    std::int32_t fisierCurent = 0;
    std::int32_t fisiereTotal = 0;
    std::int64_t octetiFacuti = 0;
    std::int64_t octetiTotal = 0;
    double viteza = 0.0;  // bytes per second
    std::int64_t octetiRefolositi = 0;  // of the plan, taken from older copies: not in octetiTotal
    std::int32_t alteInZbor = 0;  // entries downloading besides `element`
    // Above 0 when the download comes from the content store: octetiFacuti and octetiTotal then
    // count the bytes on the wire, and this is the size of the planned files once installed.
    std::int64_t octetiInstalare = 0;
};

// May be empty: reporting code then builds no record.
using FunctieProgres = std::function<void(const Progres&)>;

}  // namespace lansator
