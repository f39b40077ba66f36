/*
 * Draws a 40-cell text bar on stderr by rewriting a single line at each progress call, or hands
 * back an empty function when stderr is not a terminal.
 */
#include "BaraProgres.h"

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace publicare {
namespace {

bool EroriPeTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

}  // namespace

lansator::FunctieProgresOcteti BaraPeTerminal() {
    if (!EroriPeTerminal()) return nullptr;
    return [](std::int64_t facuti, std::int64_t total) {
        constexpr int kLatime = 40;
        // A total of 0 counts as finished, which also avoids dividing by zero.
        const double parte = total > 0 ? static_cast<double>(facuti) / static_cast<double>(total) : 1.0;
        // Truncated, not rounded: 50 of 80 bytes is 0.625, so 25 '#' and 15 dots. facuti must stay
        // within 0..total, since both counts become unsigned lengths.
        const int pline = static_cast<int>(parte * kLatime);
        const std::string bara = std::string(static_cast<std::size_t>(pline), '#') +
                                 std::string(static_cast<std::size_t>(kLatime - pline), '.');
        std::fprintf(stderr, "\r[%s] %3d%%  %.1f / %.1f MiB", bara.c_str(), static_cast<int>(parte * 100),
                     static_cast<double>(facuti) / 1048576.0, static_cast<double>(total) / 1048576.0);
        // Until this newline, "\r" makes each call overwrite the previous bar.
        if (facuti >= total) std::fputc('\n', stderr);
        std::fflush(stderr);
    };
}

}  // namespace publicare
