/*
 * Keeps the pause request both as an atomic flag to test and as an event to wait on, with
 * ComutaPauza switching the two together.
 */
#include "aplicatie/SemnalPauza.h"

#include "aplicatie/JurnalLansator.h"

std::atomic<std::int32_t> pauzaCeruta{0};
HANDLE evenimentContinuare = nullptr;

bool CreeazaSemnalPauza() {
    // A repeated call keeps the existing event.
    if (evenimentContinuare == nullptr) evenimentContinuare = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    return evenimentContinuare != nullptr;
}

bool PauzaCeruta() { return pauzaCeruta.load() != 0; }

void ComutaPauza() {
    if (pauzaCeruta.load() != 0) {
        pauzaCeruta.exchange(0);
        SetEvent(evenimentContinuare);
        Jurnal().Scrie("continuare ceruta");
    } else {
        ResetEvent(evenimentContinuare);
        pauzaCeruta.exchange(1);
        Jurnal().Scrie("pauza ceruta");
    }
}
