/*
 * Finds earlier chunks with similar content without comparing bytes. Trasaturi reduces a chunk to
 * a sorted set of sampled window hashes; AlegeReferinte then walks the chunks in order, counts
 * hashes shared with earlier ones through an inverted map, and keeps the best within the limits.
 * Neither keeps state between calls.
 */
#include "ReferinteBucati.h"

#include <algorithm>
#include <unordered_map>

#include "depozit/IndexDepozit.h"

namespace publicare {
namespace {

constexpr std::size_t kLatime = 32;
constexpr std::uint64_t kBaza = 0x100000001B3ull;
// A feature common to many chunks (a licence header) keeps only its first holders: enough to
// find them, and the choice stays linear in the chunks.
constexpr std::size_t kDetinatoriMaximi = 8;

}  // namespace

std::vector<std::uint64_t> Trasaturi(const char* date, std::size_t lungime) {
    std::vector<std::uint64_t> valori;
    if (lungime < kLatime) return valori;
    std::uint64_t putere = 1;
    for (std::size_t i = 0; i < kLatime; ++i) putere *= kBaza;
    std::uint64_t h = 0;
    for (std::size_t i = 0; i < lungime; ++i) {
        // The +1 keeps a window of zero bytes from hashing to 0, which would always pass the
        // sampling test.
        h = h * kBaza + static_cast<unsigned char>(date[i]) + 1;
        // The leaving byte has been multiplied by kBaza 32 times by now, hence putere; unsigned
        // wraparound keeps the subtraction exact.
        if (i >= kLatime) h -= putere * (static_cast<unsigned char>(date[i - kLatime]) + 1);
        if (i + 1 < kLatime) continue;
        const std::uint64_t amestec = h * 0x9E3779B97F4A7C15ull;
        // Top six bits zero. The test sees only the window's bytes, so the same text is picked at
        // any offset.
        if ((amestec >> 58) == 0) valori.push_back(amestec);
    }
    std::sort(valori.begin(), valori.end());
    valori.erase(std::unique(valori.begin(), valori.end()), valori.end());
    return valori;
}

// octeti must have an entry for each element of trasaturi.
std::vector<std::vector<std::size_t>> AlegeReferinte(const std::vector<std::vector<std::uint64_t>>& trasaturi,
                                                     const std::vector<std::uint32_t>& octeti) {
    std::vector<std::vector<std::size_t>> referinte(trasaturi.size());
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> detinatori;
    std::unordered_map<std::size_t, std::size_t> comune;
    for (std::size_t i = 0; i < trasaturi.size(); ++i) {
        comune.clear();
        for (const std::uint64_t valoare : trasaturi[i]) {
            const auto gasit = detinatori.find(valoare);
            if (gasit == detinatori.end()) continue;
            for (const std::size_t d : gasit->second) ++comune[d];
        }
        std::vector<std::pair<std::size_t, std::size_t>> candidati;  // (shared, chunk)
        // 100 values need 6 shared, 20 need 2; a chunk with a single value never gets references.
        const std::size_t prag = std::max<std::size_t>(2, trasaturi[i].size() / 16);
        for (const auto& [d, n] : comune)
            if (n >= prag) candidati.emplace_back(n, d);
        // Most shared first; the nearer chunk on a tie: the output does not depend on the map.
        std::sort(candidati.begin(), candidati.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second > b.second;
        });
        std::uint64_t total = 0;
        for (const auto& candidat : candidati) {
            if (referinte[i].size() == lansator::kReferinteMaxime) break;
            // Skips rather than stops: a smaller candidate further down may still fit.
            if (total + octeti[candidat.second] > lansator::kOctetiMaximiReferinte) continue;
            total += octeti[candidat.second];
            referinte[i].push_back(candidat.second);
        }
        // Comprima joins the prefix in this order, which is also pack order.
        std::sort(referinte[i].begin(), referinte[i].end());
        // A chunk with references never becomes a holder, so references cannot chain.
        if (!referinte[i].empty()) continue;
        for (const std::uint64_t valoare : trasaturi[i]) {
            std::vector<std::size_t>& lista = detinatori[valoare];
            if (lista.size() < kDetinatoriMaximi) lista.push_back(i);
        }
    }
    return referinte;
}

}  // namespace publicare
