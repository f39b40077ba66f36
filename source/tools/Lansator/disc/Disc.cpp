#include "disc/Disc.h"

#include <cerrno>
#include <filesystem>
#include <set>

#include "disc/CaiLocale.h"
#include "disc/DiscSistem.h"
#include "disc/Fisier.h"

namespace lansator {
namespace {

Disc discSimplu;
Disc* discCurent = &discSimplu;

}  // namespace

Fisier Disc::Deschide(const std::string& cale, const char* mod) { return DeschideFisierSistem(cale, mod); }

FapteFisier Disc::Fapte(const std::string& cale) { return FapteFisierSistem(cale); }

bool Disc::Sterge(const std::string& cale, std::error_code& eroare) {
    std::filesystem::remove(CaleDinUtf8(cale), eroare);
    return !eroare;
}

bool Disc::CreeazaDosare(const std::string& cale, std::error_code& eroare) {
    std::filesystem::create_directories(CaleDinUtf8(cale), eroare);
    return !eroare;
}

bool Disc::GolesteCale(const std::string& cale, int& codSistem) { return GolesteFisierul(cale, codSistem); }

bool Disc::GolesteDeschis(std::FILE* fisier, const std::string&, int& codSistem) {
    errno = 0;
    if (std::fflush(fisier) != 0) {
        codSistem = errno != 0 ? CauzaEsecului(errno) : EIO;
        return false;
    }
    return GolesteFisierulDeschis(fisier, codSistem);
}

bool Disc::MutaDurabil(const std::string& din, const std::string& in, std::error_code& eroare) {
    return MutaCuScriereDirecta(din, in, eroare);
}

bool Disc::Redenumeste(const std::string& din, const std::string& in, std::error_code& eroare) {
    std::filesystem::rename(CaleDinUtf8(din), CaleDinUtf8(in), eroare);
    return !eroare;
}

bool Disc::RedenumesteDeschis(std::FILE* fisier, const std::string& din, const std::string& in,
                              std::error_code& eroare) {
    return RedenumesteFisierDeschis(fisier, din, in, eroare);
}

bool Disc::GolesteNumele(const std::vector<std::string>& cai, std::error_code& eroare) {
    std::set<std::string> dosare;
    for (const std::string& cale : cai) {
        const std::filesystem::path parinte = CaleDinUtf8(cale).parent_path();
        dosare.insert(parinte.empty() ? std::string(".") : Utf8DinCale(parinte));
    }
    for (const std::string& dosar : dosare)
        if (!GolesteDosarul(dosar, eroare)) return false;
    return true;
}

Disc& DiscCurent() { return *discCurent; }

DiscInlocuit::DiscInlocuit(Disc& disc) : anterior_(discCurent) { discCurent = &disc; }

DiscInlocuit::~DiscInlocuit() { discCurent = anterior_; }

}  // namespace lansator
