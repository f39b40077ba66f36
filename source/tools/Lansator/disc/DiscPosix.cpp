#include "disc/DiscSistem.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "disc/CaiLocale.h"

namespace lansator {
namespace {

bool GolesteDescriptor(int descriptor, int& codSistem) {
    if (fsync(descriptor) == 0) return true;
    codSistem = errno;
    return false;
}

}  // namespace

// A rename is durable once the folder that holds the name is.
bool GolesteDosarul(const std::string& dosar, std::error_code& eroare) {
    const int descriptor = open(dosar.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0) {
        eroare.assign(errno, std::generic_category());
        return false;
    }
    const int rezultat = fsync(descriptor);
    const int cod = errno;
    close(descriptor);
    if (rezultat == 0) return true;
    eroare.assign(cod, std::generic_category());
    return false;
}

bool GolesteFisierul(const std::string& cale, int& codSistem) {
    const int descriptor = open(cale.c_str(), O_WRONLY);
    if (descriptor < 0) {
        codSistem = errno;
        return false;
    }
    const bool golit = GolesteDescriptor(descriptor, codSistem);
    close(descriptor);
    return golit;
}

bool GolesteFisierulDeschis(std::FILE* fisier, int& codSistem) { return GolesteDescriptor(fileno(fisier), codSistem); }

// An open file keeps its inode through a rename.
bool RedenumesteFisierDeschis(std::FILE*, const std::string& din, const std::string& in, std::error_code& eroare) {
    std::filesystem::rename(CaleDinUtf8(din), CaleDinUtf8(in), eroare);
    return !eroare;
}

Fisier DeschideFisierSistem(const std::string& cale, const char* mod) { return Fisier(std::fopen(cale.c_str(), mod)); }

bool MutaCuScriereDirecta(const std::string& din, const std::string& in, std::error_code& eroare) {
    std::filesystem::rename(CaleDinUtf8(din), CaleDinUtf8(in), eroare);
    const std::filesystem::path parinte = CaleDinUtf8(in).parent_path();
    return !eroare && GolesteDosarul(parinte.empty() ? std::string(".") : Utf8DinCale(parinte), eroare);
}

}  // namespace lansator
