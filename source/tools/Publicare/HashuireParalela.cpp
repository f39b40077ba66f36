/*
 * Hashes a list of files on worker threads while the calling thread waits and reports progress.
 * Workers draw positions from an atomic counter and write each result into its own task. The last
 * one to leave wakes the caller through a count guarded by the mutex. The caller joins them all
 * before returning, since they hold a reference to the queue on its stack.
 */
#include "HashuireParalela.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <system_error>
#include <thread>

#include "sincronizare/Sha256.h"

namespace publicare {
namespace {

struct Coada {
    std::vector<SarcinaHash>& sarcini;
    std::vector<std::size_t> ordine;  // largest first
    std::atomic<std::size_t> urmatoarea{0};
    std::atomic<std::int64_t> octetiFacuti{0};
    std::mutex lacat;
    std::condition_variable terminat;
    // Workers still running; read and changed under lacat once threads exist.
    unsigned fireActive = 0;
};

void Lucreaza(Coada& coada) noexcept {
    for (;;) {
        const std::size_t pozitie = coada.urmatoarea.fetch_add(1);
        if (pozitie >= coada.ordine.size()) break;
        SarcinaHash& sarcina = coada.sarcini[coada.ordine[pozitie]];
        try {
            sarcina.reusit = lansator::Sha256Fisier(sarcina.caleLocala, sarcina.sha256);
        } catch (...) {
            // An exception leaving a thread would end the whole process, so it becomes a failed
            // task.
            sarcina.reusit = false;
        }
        // Failed files count too, so the progress still reaches the total.
        coada.octetiFacuti += sarcina.octeti;
    }
    const std::lock_guard<std::mutex> blocat(coada.lacat);
    if (--coada.fireActive == 0) coada.terminat.notify_all();
}

}  // namespace

bool HashuiesteInParalel(std::vector<SarcinaHash>& sarcini, unsigned fire, const FunctieProgres& laProgres) {
    Coada coada{sarcini, std::vector<std::size_t>(sarcini.size()), {}, {}, {}, {}, 0};
    std::iota(coada.ordine.begin(), coada.ordine.end(), std::size_t{0});
    // Indexes are sorted, not tasks, so the caller's order stays: sizes 5, 90, 40 give 1, 2, 0.
    std::stable_sort(coada.ordine.begin(), coada.ordine.end(),
                     [&](std::size_t a, std::size_t b) { return sarcini[a].octeti > sarcini[b].octeti; });
    std::int64_t total = 0;
    for (const SarcinaHash& sarcina : sarcini) total += sarcina.octeti;

    if (fire == 0) fire = std::max(1u, std::thread::hardware_concurrency());
    fire = static_cast<unsigned>(std::min<std::size_t>(fire, std::max<std::size_t>(sarcini.size(), 1)));
    // Set before the first thread starts, because a quick worker may decrement it at once.
    coada.fireActive = fire;
    std::vector<std::thread> lucratori;
    try {
        while (lucratori.size() < fire) lucratori.emplace_back(Lucreaza, std::ref(coada));
    } catch (const std::system_error&) {
        // Fewer threads than asked: the ones started share the queue.
        const std::lock_guard<std::mutex> blocat(coada.lacat);
        // With 8 asked and 5 started, 3 are taken off; otherwise the wait below would never end.
        coada.fireActive -= fire - static_cast<unsigned>(lucratori.size());
    }
    if (lucratori.empty()) {
        coada.fireActive = 1;
        Lucreaza(coada);
    }
    {
        std::unique_lock<std::mutex> blocat(coada.lacat);
        // The count is tested before each wait, so workers that finished earlier cannot leave the
        // caller waiting for a lost wake-up.
        while (coada.fireActive > 0) {
            coada.terminat.wait_for(blocat, std::chrono::milliseconds(100));
            if (laProgres) laProgres(coada.octetiFacuti.load(), total);
        }
    }
    for (std::thread& lucrator : lucratori) lucrator.join();
    return std::all_of(sarcini.begin(), sarcini.end(), [](const SarcinaHash& s) { return s.reusit; });
}

}  // namespace publicare
