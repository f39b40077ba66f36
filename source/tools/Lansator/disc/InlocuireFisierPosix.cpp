#include "disc/DiscSistem.h"

namespace lansator {

// rename() replaces a file that others hold open: they keep the old inode.
bool TintaTinutaDeschisa(const std::string&) { return false; }

}  // namespace lansator
