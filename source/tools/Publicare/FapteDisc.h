#pragma once
// What the file system says about a file at full resolution: enough to tell, without reading
// it, that a file is the one a previous manifest recorded.
#include <cstdint>
#include <string>

namespace publicare {

struct FapteDisc {
    std::int64_t octeti = -1;
    std::int64_t modificare = 0;  // last write, Unix nanoseconds (UTC)
    std::int64_t schimbare = 0;   // last change of content or attributes, Unix nanoseconds; 0 where unknown
    std::uint64_t inod = 0;       // file id on its volume; 0 where unknown
};

// The facts of a regular file (of its target, for a link); false when it cannot be queried.
bool CitesteFapteDisc(const std::string& cale, FapteDisc& fapte);

}  // namespace publicare
