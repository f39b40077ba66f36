// Test helper: one more launcher writing to a log at the same time as others.
// Arguments: folder, writer name, number of lines, size limit of the log.
#include <windows.h>

#include <string>

#include "platforma/JurnalFisier.h"
#include "transport/winhttp/Utf8InUtf16.h"

int main(int argc, char** argv) {
    if (argc != 5) return 1;
    JurnalFisier jurnal(lansator::Utf8InUtf16(argv[1]), std::stoll(argv[4]));
    const std::string scriitor = argv[2];
    const int linii = std::stoi(argv[3]);
    for (int i = 0; i < linii; ++i) jurnal.Scrie(scriitor + " " + std::to_string(i) + " " + std::string(40, 'x'));
    return 0;
}
