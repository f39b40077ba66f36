#include "prezentare/StareAfisata.h"

bool JocDisponibil(const StareAfisata& stare) {
    return static_cast<std::uint32_t>(stare.etapa - Gata) < 4u;
}
