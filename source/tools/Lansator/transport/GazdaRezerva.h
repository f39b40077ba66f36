#pragma once
// One host a request may be sent to, as the host table and the log name it.
#include <string>

namespace lansator {

// A name, optionally with ":port", and its scheme.
struct GazdaRezerva {
    std::string gazda;
    bool https = false;
};

// "name[:port] (https)" or "(http)", as the log shows a host.
inline std::string DescriereGazda(const GazdaRezerva& gazda) {
    return gazda.gazda + (gazda.https ? " (https)" : " (http)");
}

}  // namespace lansator
