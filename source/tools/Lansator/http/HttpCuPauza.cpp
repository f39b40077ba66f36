/*
 * Wraps another IHttp so that a download can stop while a pause is requested and later go on from
 * where it was. A pause noticed in the sink ends the running request; the loop then waits for the
 * continue event and asks again from the first byte not yet delivered. codHttp and lungime are
 * filled by the first request only.
 */
#include "http/HttpCuPauza.h"

#include "aplicatie/SemnalPauza.h"

namespace {

void AsteaptaContinuarea() { WaitForSingleObject(evenimentContinuare, INFINITE); }

}  // namespace

HttpCuPauza::HttpCuPauza(lansator::IHttp* interior) : interior_(interior) {}

bool HttpCuPauza::Get(const std::string& url, long long deLa, const lansator::FunctieDate& laDate, int& codHttp,
                      long long& lungime, std::string& eroare) {
    if (PauzaCeruta()) AsteaptaContinuarea();

    long long baza = deLa;
    // Counts only what laDate accepted: the block refused at a pause is left out, so the next
    // request fetches it again.
    long long livrati = 0;
    for (bool primaCerere = true;; primaCerere = false) {
        const long long inceput = baza + livrati;
        bool pauzatInTransfer = false;
        bool opritDeApelant = false;
        bool statusVerificat = false;
        int codReluare = 0;
        long long lungimeReluare = -1;
        long long deSarit = 0;
        int& cod = primaCerere ? codHttp : codReluare;

        const lansator::FunctieDate sinkCerere = [&](const char* date, unsigned marime) {
            if (!primaCerere) {
                if (!statusVerificat) {
                    statusVerificat = true;
                    // A 200 here resends the resource from byte 0. With inceput 5000 and blocks of
                    // 4096, the first block is dropped whole and the second loses its first 904
                    // bytes.
                    if (cod == 200) {
                        deSarit = inceput;
                    } else if (cod != 206) {
                        return false;
                    }
                } else if (cod != 200 && cod != 206) {
                    return false;
                }
                if (deSarit > 0) {
                    if (static_cast<long long>(marime) <= deSarit) {
                        deSarit -= marime;
                        return true;
                    }
                    date += deSarit;
                    marime -= static_cast<unsigned>(deSarit);
                    deSarit = 0;
                }
            }
            if (PauzaCeruta()) {
                pauzatInTransfer = true;
                return false;
            }
            if (!laDate(date, marime)) {
                opritDeApelant = true;
                return false;
            }
            livrati += marime;
            return true;
        };

        const bool reusit = interior_->Get(url, inceput, sinkCerere, cod, primaCerere ? lungime : lungimeReluare, eroare);
        // A first answer of 200 began at byte 0 whatever deLa was: deLa 1000 with 300 bytes
        // delivered resumes at 300, not 1300.
        if (primaCerere && codHttp == 200) baza = 0;
        // Covers a resumed answer without a body, where the sink never ran its own status check.
        if (!primaCerere && reusit && codReluare != 200 && codReluare != 206 && !pauzatInTransfer) {
            eroare = "HTTP " + std::to_string(codReluare) + " la reluarea dupa pauza";
            return false;
        }
        if (opritDeApelant || !pauzatInTransfer) return reusit;
        AsteaptaContinuarea();
    }
}
