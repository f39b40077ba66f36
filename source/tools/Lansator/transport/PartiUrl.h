#pragma once
// An absolute "http://" or "https://" URL split into what a request needs.
#include <cstdint>
#include <string>

namespace lansator {

struct PartiUrl {
    bool https = false;
    std::string autoritate;     // "name" or "name:port", as written
    std::string gazda;          // host name as written (UTF-8), without the port
    std::uint16_t port = 0;     // the explicit port, else 443 for https and 80 for http
    std::string resursa = "/";  // path and query of the request line, always starting with "/"
};

// The scheme must be lower case. False for another scheme, an empty host or a port that is not
// a number from 1 to 65535; parti is then unspecified.
bool DescompuneUrl(const std::string& url, PartiUrl& parti);

// "name" or "name:port" (an update host setting or a fallback row): false for an empty name or
// a bad port. Without a port the scheme's default port is used.
bool DescompuneGazda(const std::string& autoritate, bool https, std::string& gazda, std::uint16_t& port);

}  // namespace lansator
