#pragma once
// The record shared by the window thread, the synchronisation worker and the status poller,
// and the one lock that guards it.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "prezentare/StareAfisata.h"
#include "verificare/Progres.h"

struct StareComuna {
    Etapa etapa = Etapa::Pregatire;
    std::int32_t procent = 0;
    std::uint8_t progresNedeterminat = 1;
    std::string elementCurent;
    std::int64_t octetiFacuti = 0;
    std::int64_t octetiTotal = 0;
    std::int64_t octetiRefolositi = 0;  // taken from older copies of the files
    double viteza = 0.0;
    std::int32_t fisierCurent = 0;
    std::int32_t fisiereTotal = 0;
    std::int32_t alteInZbor = 0;  // entries downloading besides elementCurent
    std::int32_t tipEroare = FaraEroare;
    std::string textEroare;
    lansator::DetaliuEroare detaliuEroare;  // textEroare as a code and arguments, when known
    std::uint8_t ocupat = 0;
    std::uint8_t inPauza = 0;  // of the run in progress
    // The run ended on a refused permission: the window's thread (or the console's) decides
    // whether an elevated helper does the run's file work.
    std::uint8_t cerereElevare = 0;
    std::uint8_t stareIncarcata = 0;
    std::uint8_t serverOnline = 0;
    std::int32_t jucatori = 0;
    std::vector<CanalServer> canale;
    std::vector<Stire> noutati;
    std::uint8_t noutatiIncarcate = 0;
};

// Read and written only while lacatStare is held.
extern StareComuna stareComuna;
// Initialised once by InitializeazaProces (Proces.h), never deleted.
extern CRITICAL_SECTION lacatStare;

// Holds lacatStare for its own lifetime.
class BlocareStare {
public:
    BlocareStare() noexcept { EnterCriticalSection(&lacatStare); }
    ~BlocareStare() { LeaveCriticalSection(&lacatStare); }
    BlocareStare(const BlocareStare&) = delete;
    BlocareStare& operator=(const BlocareStare&) = delete;
};

// The elevation a run asked for, cleared as it is read; lock not held.
bool PreiaCerereaDeElevare();

// The error of an elevated helper that found the folder's lock held by another process.
inline constexpr const char kTextDosarPreluat[] = "alt proces a preluat dosarul jocului";

// Writes stareComuna.etapa and notes every change in the run's stage history; lock held.
void ScrieEtapa(Etapa etapa);
// Stages the current run went through, in order, starting with the starter's 0 or 3.
// Diagnostics for the console front end; lock held.
const std::vector<Etapa>& IstoricEtape();
void GolesteIstoricEtape();

// A run's progress report in the given stage: copies the report and sets stage and percentage.
void PublicaProgres(Etapa etapa, const lansator::Progres& progres);
