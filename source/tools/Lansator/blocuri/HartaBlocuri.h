#pragma once
// The block map of a published file: its content-defined chunks (Blocuri.h), each with its
// length and a digest, so that a launcher holding an older copy can tell which chunks it has.
//
// Binary, little-endian, version 1:
//   0  4   "LHB1"
//   4  1   version (1)
//   5  1   digest length of a chunk: 16 (the first 16 bytes of its SHA-256)
//   6  2   zero
//   8  4   minim     12 4  medie     16 4  maxim        (ParametriBlocuri)
//   20 8   size of the file
//   28 32  SHA-256 of the file
//   60 4   number of chunks
//   64 ... per chunk: 4 bytes length, 16 bytes digest
// Every chunk is 1 to maxim bytes long, at least minim but for the last, and the lengths add up
// to the file's size. Half a SHA-256 keeps a map small (20 bytes per 64 KiB) and still makes a
// chance collision unthinkable; a wrong match would anyway fail the file's own digest check.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "blocuri/Blocuri.h"

namespace lansator {

inline constexpr std::size_t kOctetiDigestBloc = 16;
using DigestBloc = std::array<unsigned char, kOctetiDigestBloc>;

struct BlocHarta {
    std::uint32_t lungime = 0;
    DigestBloc digest{};
};

struct HartaBlocuri {
    ParametriBlocuri parametri;
    std::int64_t octeti = 0;
    std::string sha256;  // of the whole file, 64 lower-case hexadecimal characters
    std::vector<BlocHarta> blocuri;
};

// A map is never larger than this (about 100 GiB of file at the default average).
inline constexpr std::size_t kMarimeMaximaHarta = 32u * 1048576u;

DigestBloc CalculeazaDigestBloc(const unsigned char* date, std::size_t lungime);

// The map of a file read from disk. False when it cannot be read.
bool HartaFisierului(Disc& disc, const std::string& cale, const ParametriBlocuri& parametri, HartaBlocuri& harta);

std::string SerializeazaHarta(const HartaBlocuri& harta);

// On false, eroare says what is wrong ("harta de blocuri invalida: ...") and harta is unchanged.
bool ParseazaHarta(const std::string& date, HartaBlocuri& harta, std::string& eroare);

}  // namespace lansator
