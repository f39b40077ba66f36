#include "aplicatie/MediuAplicatie.h"

#include <windows.h>

#include <algorithm>
#include <mutex>

#include "aplicatie/ConfigurareRulare.h"
#include "aplicatie/Proces.h"
#include "aplicatie/ControlRularii.h"
#include "aplicatie/StareFereastra.h"
#include "aplicatie/StareComuna.h"
#include "comun/DosarTemporar.h"
#include "interfata/ResurseGrafice.h"

namespace lansator::teste {

void ReseteazaStareaLansatorului() {
    static std::once_flag initializat;
    std::call_once(initializat, [] {
        InitializeazaProces();
        InitializeazaConfigurareaDeTest();
    });
    {
        BlocareStare blocare;
        stareComuna = StareComuna{};
        GolesteIstoricEtape();
    }
    stareAfisata = StareAfisata{};
    modReparare = 0;
    citesteTick = GetTickCount;
    controlRulare.Pauza(false);
}

void InitializeazaConfigurareaDeTest() {
    InitializeazaConfigurareRulare();
    configurareRulare.cheiPublice.push_back(FisierSemnaturi("cheie.hex"));
}

bool AsteaptaSfarsitulRularii() {
    for (int i = 0; i < 12000; ++i) {
        {
            BlocareStare blocare;
            if (!stareComuna.ocupat) return true;
        }
        Sleep(10);
    }
    return false;
}

std::string CaleWindows(const std::string& caleUnix) {
    if (caleUnix.empty() || caleUnix[0] != '/') return caleUnix;
    std::string cale = "Z:" + caleUnix;
    std::replace(cale.begin(), cale.end(), '/', '\\');
    return cale;
}

std::string FisierSemnaturi(const std::string& nume) {
    return CitesteFisier(CaleWindows(DOSAR_SEMNATURI) + "\\" + nume);
}

}  // namespace lansator::teste
