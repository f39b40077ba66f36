#pragma once
// The download driver's rules: when a batch of finished side files is placed, and how a batch or
// a state save that fails is reported.
#include <chrono>
#include <cstddef>
#include <string>

#include "comun/Jurnal.h"
#include "descarcare/LotPunere.h"
#include "disc/Disc.h"
#include "sincronizare/OptiuniSincronizare.h"
#include "stare/StareLocala.h"

namespace lansator {

// Finished side files are placed and recorded together once one of these is reached; a batch
// of kFisiereLot files keeps every one of them open (LotPunere's kDeschiseMaxime).
inline constexpr std::size_t kFisiereLot = 256;
inline constexpr long long kOctetiLot = 64LL << 20;
inline constexpr std::chrono::seconds kDurataLot{1};
inline constexpr unsigned kFireGolire = 16;  // flushes waiting for the disk at once
inline constexpr long long kFereastraViteza = 1000000000;  // ns: speed is measured over at least one second

// A failed save does not stop the run; the log keeps it.
void SalveazaSauJurnalizeaza(Disc& disc, const std::string& radacina, const StareLocala& stare, IJurnal& jurnal);

// One "fisier esuat" line: the entry, the message and both codes.
void JurnalizeazaEsecul(IJurnal& jurnal, const std::string& cale, const RezultatDescarcare& esec);

// Places the batch; false, with the failure in rezultat (and the log), when an entry of it could
// not be placed.
bool IncheieLotul(LotPunere& lot, RezultatSincronizare& rezultat, IJurnal& jurnal);

}  // namespace lansator
