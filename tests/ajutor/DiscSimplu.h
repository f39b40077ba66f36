#pragma once
// The plain disk, for the tests that need no other: every engine call takes the Disc it uses.
#include "disc/Disc.h"

namespace lansator::teste {

inline Disc& DiscSimplu() {
    static Disc disc;
    return disc;
}

}  // namespace lansator::teste
