/*
 * Holds the one launcher record that the application tests share, and gives them their
 * configuration, key files and folders. A test resets the record, starts a run that reports into
 * it, then polls it until the run is over.
 */
#include "aplicatie/MediuAplicatie.h"

#include <windows.h>

#include <filesystem>
#include <memory>
#include <mutex>

#include "ajutor/CaleWindows.h"
#include "ajutor/DosarTemporar.h"
#include "aplicatie/ConfigurareRulare.h"
#include "aplicatie/Proces.h"
#include "disc/CaiLocale.h"
#include "interfata/ResurseGrafice.h"

namespace lansator::teste {

namespace {

std::unique_ptr<StareLansator>& RecordulDeTest() {
    static std::unique_ptr<StareLansator> stare = std::make_unique<StareLansator>();
    return stare;
}

}  // namespace

StareLansator& StareaDeTest() { return *RecordulDeTest(); }

void ReseteazaStareaLansatorului() {
    static std::once_flag initializat;
    std::call_once(initializat, [] {
        InitializeazaProces();
    });
    // Destroys the previous record, so no run may still be reporting into it and references from
    // StareaDeTest must be fetched again.
    RecordulDeTest() = std::make_unique<StareLansator>();
    // Puts the system clock back in case a test replaced it.
    citesteTick = GetTickCount;
}

ConfigurareRulare ConfigurareaDeTest() {
    ConfigurareRulare configurare = ConfigurareaImplicita();
    configurare.cheiPublice.push_back(FisierSemnaturi("cheie.hex"));
    return configurare;
}

bool AsteaptaSfarsitulRularii(const StareLansator& stare) {
    // 12000 waits of 10 ms make the two minutes.
    for (int i = 0; i < 12000; ++i) {
        if (!stare.Instantaneu().ocupat) return true;
        Sleep(10);
    }
    return false;
}

std::vector<std::string> CaiSpreDosar(const std::string& nume) {
    const std::string baza = CaleWindows(DOSAR_ALTA_SCRIERE);
    const std::string dosar = baza + "\\dosare\\" + nume;
    // Clears what an earlier run left under the same name.
    std::filesystem::remove_all(CaleDinUtf8(dosar));
    std::filesystem::create_directories(CaleDinUtf8(dosar));
    return {dosar, baza + "\\legatura\\" + nume, std::string(LITERA_ALTA_SCRIERE) + ":\\" + nume, "\\\\?\\" + dosar};
}

std::string FisierSemnaturi(const std::string& nume) {
    return CitesteFisier(CaleWindows(DOSAR_SEMNATURI) + "\\" + nume);
}

}  // namespace lansator::teste
