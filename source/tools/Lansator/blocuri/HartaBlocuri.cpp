/*
 * Creates, writes and reads block maps. HartaFisierului cuts a file with ParcurgeBlocuri and
 * digests each chunk, SerializeazaHarta turns the result into bytes, and ParseazaHarta reverses
 * that while checking the header, the chunk count, each length and their sum. The writer and the
 * parser share the constants below but spell out the field order separately, so a layout change
 * must be made in both. Both functions that fill a HartaBlocuri work on a local one and move it
 * out only on success.
 */
#include "blocuri/HartaBlocuri.h"

#include <cstring>

#include "sha256/Sha256.h"

namespace lansator {
namespace {

constexpr char kSemnatura[4] = {'L', 'H', 'B', '1'};
constexpr unsigned char kVersiune = 1;
constexpr std::size_t kAntet = 64;
// 4 bytes of length and 16 of digest, so 20 bytes per chunk.
constexpr std::size_t kInregistrare = 4 + kOctetiDigestBloc;

// Gives -1 for a character that is not a hexadecimal digit. The callers combine two results
// without testing for it, so they must pass hexadecimal text.
int ValoareHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Lowest byte first, whatever the machine's own order: 65536 in 4 bytes becomes 00 00 01 00.
void ScrieIntreg(std::string& iesire, std::uint64_t valoare, int octeti) {
    for (int i = 0; i < octeti; ++i) iesire.push_back(static_cast<char>((valoare >> (8 * i)) & 0xFF));
}

// Goes from the highest byte down to rebuild the value. The caller must have checked that octeti
// bytes exist at pozitie.
std::uint64_t CitesteIntreg(const std::string& date, std::size_t pozitie, int octeti) {
    std::uint64_t valoare = 0;
    // Without the cast to unsigned char, a byte of 0x80 or more could be sign-extended and fill
    // the upper bits with ones.
    for (int i = octeti - 1; i >= 0; --i)
        valoare = (valoare << 8) | static_cast<unsigned char>(date[pozitie + static_cast<std::size_t>(i)]);
    return valoare;
}

// Always returns false, so a failed check can set the message and leave in one statement.
bool Refuza(std::string& eroare, const std::string& motiv) {
    eroare = "harta de blocuri invalida: " + motiv;
    return false;
}

}  // namespace

DigestBloc CalculeazaDigestBloc(const unsigned char* date, std::size_t lungime) {
    Sha256 hash;
    hash.Actualizeaza(date, lungime);
    const std::string hex = hash.HexFinal();
    DigestBloc digest{};
    // HexFinal gives text, so two characters make one byte: "4c" is 4 * 16 + 12 = 76. Only the
    // first 32 of its 64 characters are used.
    for (std::size_t i = 0; i < digest.size(); ++i)
        digest[i] = static_cast<unsigned char>(ValoareHex(hex[2 * i]) * 16 + ValoareHex(hex[2 * i + 1]));
    return digest;
}

bool HartaFisierului(Disc& disc, const std::string& cale, const ParametriBlocuri& parametri, HartaBlocuri& harta) {
    HartaBlocuri noua;
    noua.parametri = parametri;
    Sha256 intreg;
    // One read serves both digests, because the chunks arrive in file order without gaps or
    // overlaps. An empty file gives no chunks, octeti 0 and the SHA-256 of no data.
    const bool citit =
        ParcurgeBlocuri(disc, cale, parametri, [&](long long, const unsigned char* date, std::size_t lungime) {
            intreg.Actualizeaza(date, lungime);
            noua.blocuri.push_back({static_cast<std::uint32_t>(lungime), CalculeazaDigestBloc(date, lungime)});
            noua.octeti += static_cast<std::int64_t>(lungime);
            return true;
        });
    if (!citit) return false;
    noua.sha256 = intreg.HexFinal();
    harta = std::move(noua);
    return true;
}

std::string SerializeazaHarta(const HartaBlocuri& harta) {
    std::string iesire(kSemnatura, sizeof kSemnatura);
    iesire.push_back(static_cast<char>(kVersiune));
    iesire.push_back(static_cast<char>(kOctetiDigestBloc));
    ScrieIntreg(iesire, 0, 2);
    ScrieIntreg(iesire, harta.parametri.minim, 4);
    ScrieIntreg(iesire, harta.parametri.medie, 4);
    ScrieIntreg(iesire, harta.parametri.maxim, 4);
    ScrieIntreg(iesire, static_cast<std::uint64_t>(harta.octeti), 8);
    // Must produce exactly 32 bytes, so harta.sha256 has to hold 64 hexadecimal characters; a
    // shorter text would shift the chunk count and everything after it.
    for (std::size_t i = 0; i + 1 < harta.sha256.size() && i < 64; i += 2)
        iesire.push_back(static_cast<char>(ValoareHex(harta.sha256[i]) * 16 + ValoareHex(harta.sha256[i + 1])));
    ScrieIntreg(iesire, harta.blocuri.size(), 4);
    for (const BlocHarta& bloc : harta.blocuri) {
        ScrieIntreg(iesire, bloc.lungime, 4);
        iesire.append(reinterpret_cast<const char*>(bloc.digest.data()), bloc.digest.size());
    }
    return iesire;
}

bool ParseazaHarta(const std::string& date, HartaBlocuri& harta, std::string& eroare) {
    if (date.size() > kMarimeMaximaHarta) return Refuza(eroare, "prea mare (" + std::to_string(date.size()) + " octeti)");
    // From here on the fixed header offsets, up to byte 63, can be read without further length
    // checks.
    if (date.size() < kAntet) return Refuza(eroare, "antet trunchiat (" + std::to_string(date.size()) + " octeti)");
    if (std::memcmp(date.data(), kSemnatura, sizeof kSemnatura) != 0) return Refuza(eroare, "semnatura necunoscuta");
    if (static_cast<unsigned char>(date[4]) != kVersiune)
        return Refuza(eroare, "versiunea " + std::to_string(static_cast<unsigned char>(date[4])) + " nu e cunoscuta");
    if (static_cast<unsigned char>(date[5]) != kOctetiDigestBloc || date[6] != 0 || date[7] != 0)
        return Refuza(eroare, "antet necunoscut");

    HartaBlocuri noua;
    noua.parametri.minim = static_cast<std::uint32_t>(CitesteIntreg(date, 8, 4));
    noua.parametri.medie = static_cast<std::uint32_t>(CitesteIntreg(date, 12, 4));
    noua.parametri.maxim = static_cast<std::uint32_t>(CitesteIntreg(date, 16, 4));
    // The old copy will be cut with these values, and LungimeBloc subtracts kFereastraBlocuri from
    // minim, which would wrap around for a smaller minim.
    if (!ParametriValizi(noua.parametri)) return Refuza(eroare, "parametri de taiere invalizi");
    const std::uint64_t octeti = CitesteIntreg(date, 20, 8);
    // Tested while still unsigned, since a value above INT64_MAX does not fit the signed octeti.
    if (octeti > static_cast<std::uint64_t>(INT64_MAX)) return Refuza(eroare, "marime negativa");
    noua.octeti = static_cast<std::int64_t>(octeti);
    static const char kHex[] = "0123456789abcdef";
    for (std::size_t i = 28; i < 60; ++i) {
        const auto octet = static_cast<unsigned char>(date[i]);
        noua.sha256.push_back(kHex[octet >> 4]);
        noua.sha256.push_back(kHex[octet & 15]);
    }
    const std::uint64_t numar = CitesteIntreg(date, 60, 4);
    // The announced count must match the bytes present: 3 chunks need 64 + 3 * 20 = 124 bytes in
    // all. Checking this before the resize keeps the allocation in proportion to the data received
    // and every record read within bounds.
    if ((date.size() - kAntet) % kInregistrare != 0 || (date.size() - kAntet) / kInregistrare != numar)
        return Refuza(eroare, std::to_string(numar) + " blocuri anuntate, " + std::to_string(date.size() - kAntet) +
                                  " octeti de blocuri");

    noua.blocuri.resize(static_cast<std::size_t>(numar));
    std::uint64_t suma = 0;
    for (std::size_t i = 0; i < noua.blocuri.size(); ++i) {
        const std::size_t pozitie = kAntet + i * kInregistrare;
        BlocHarta& bloc = noua.blocuri[i];
        bloc.lungime = static_cast<std::uint32_t>(CitesteIntreg(date, pozitie, 4));
        const bool ultimul = i + 1 == noua.blocuri.size();
        // The last chunk may be shorter than minim because it ends where the file ends.
        if (bloc.lungime == 0 || bloc.lungime > noua.parametri.maxim || (!ultimul && bloc.lungime < noua.parametri.minim))
            return Refuza(eroare, "blocul " + std::to_string(i) + " are lungimea " + std::to_string(bloc.lungime));
        std::memcpy(bloc.digest.data(), date.data() + pozitie + 4, bloc.digest.size());
        suma += bloc.lungime;
    }
    // The 32 MiB limit on the map and the 16 MiB limit on a chunk keep suma far from overflowing.
    // A map without chunks passes only for a size of 0.
    if (suma != octeti)
        return Refuza(eroare, "blocurile insumeaza " + std::to_string(suma) + " octeti, fisierul are " +
                                  std::to_string(octeti));
    harta = std::move(noua);
    return true;
}

}  // namespace lansator
