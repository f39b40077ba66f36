/*
 * Divides by 1024 until the value drops below 1024 or the unit is TiB, so 2048 TiB prints as
 * "2048.0 TiB".
 */
#include "comun/Octeti.h"

#include <cstdio>

namespace lansator {

std::string FormateazaOcteti(std::int64_t octeti) {
    static const char* const kUnitati[] = {"B", "KiB", "MiB", "GiB", "TiB"};
    if (octeti < 1024) return std::to_string(octeti) + " B";
    double valoare = static_cast<double>(octeti);
    int unitate = 0;
    while (valoare >= 1024.0 && unitate < 4) {
        valoare /= 1024.0;
        ++unitate;
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f %s", valoare, kUnitati[unitate]);
    return text;
}

}  // namespace lansator
