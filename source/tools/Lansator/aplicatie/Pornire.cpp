#include "aplicatie/Pornire.h"

#include <objbase.h>

#include <cmath>

#include "aplicatie/Autoactualizare.h"
#include "aplicatie/BlocareDosar.h"
#include "aplicatie/Captura.h"
#include "aplicatie/ConfigurareRulare.h"
#include "aplicatie/Fereastra.h"
#include "aplicatie/FirSincronizare.h"
#include "aplicatie/Joc.h"
#include "platforma/JurnalFisier.h"
#include "aplicatie/JurnalLansator.h"
#include "aplicatie/LinieComanda.h"
#include "platforma/ManerWindows.h"
#include "aplicatie/Proces.h"
#include "aplicatie/Scara.h"
#include "aplicatie/Setari.h"
#include "aplicatie/StareFereastra.h"
#include "aplicatie/StareServer.h"
#include "interfata/ResurseGrafice.h"

namespace {

enum CodIesire { IesireNormala = 0, IesireFaraGrafica = 1 };

// Another launcher may be starting on this folder, or ending (a swap or an elevated restart
// hands the folder over): the lock is retried for a while, and the other's window, once it
// shows, is brought forward instead.
bool PreiaDosarul() {
    for (int incercare = 0; incercare < 30; ++incercare) {
        if (BlocheazaDosarul(dosarLansatorW)) return true;
        if (const HWND alta = FereastraLansatoruluiDin(dosarLansatorW)) {
            AduceInFata(alta);
            return false;
        }
        Sleep(100);
    }
    return false;
}

int RuleazaFereastra(HINSTANCE instanta, int comandaAfisare) {
    if (!PreiaDosarul()) return IesireNormala;
    // Static: starting the game ends the loop with the window, which points here, still up.
    static StareFereastra stare;
    stare.afisata.limba = CitesteLimbaSalvata();
    stare.afisata.areConfig = ExistaConfigurarea() ? 1 : 0;
    if (!PornesteGrafica(instanta)) {
        MessageBoxW(nullptr, L"GDI+ nu a putut porni. / GDI+ failed to start.", L"Tavorin2", MB_ICONERROR);
        return IesireFaraGrafica;
    }
    stare.scara = ScaraSistem();
    fereastraPrincipala = CreeazaFereastraPrincipala(instanta, stare);
    if (fereastraPrincipala == nullptr) {
        OpresteGrafica();
        return IesireFaraGrafica;
    }
    const float scara = ScaraFereastra(fereastraPrincipala);
    if (std::fabs(scara - stare.scara) > 0.01f) {
        stare.scara = scara;
        PotrivesteFereastraLaScara(fereastraPrincipala, scara);
    }
    const ManerWindows firStare(CreateThread(nullptr, 0, FirStareServer, nullptr, 0, nullptr));
    if (JoculRuleaza() == 1)
        PublicaJoculPornit();
    else
        PornesteSincronizarea(false);
    CopiazaStareaAfisata(stare);
    ShowWindow(fereastraPrincipala, comandaAfisare);
    UpdateWindow(fereastraPrincipala);

    MSG mesaj = {};
    int cod = IesireNormala;
    for (;;) {
        const BOOL primit = GetMessageW(&mesaj, nullptr, 0, 0);
        if (primit == 0) {
            cod = static_cast<int>(mesaj.wParam);
            break;
        }
        if (primit == -1) break;
        TranslateMessage(&mesaj);
        DispatchMessageW(&mesaj);
    }
    // Every thread ends before the program does: nothing runs while the statics go.
    OpresteSincronizarea();
    if (firStare.Valid()) WaitForSingleObject(firStare.Get(), INFINITE);
    stare.cadru.Elibereaza();
    OpresteGrafica();
    return cod;
}

}  // namespace

int RuleazaLansatorul(HINSTANCE instanta, int comandaAfisare, const std::string& urlActualizare,
                      const char* const* cheiSuplimentare) {
    InitializeazaProces();
    if (cheiSuplimentare != nullptr) AdaugaCheiPublice(cheiSuplimentare);
    if (!urlActualizare.empty()) {
        std::string eroare;
        if (!RedirectioneazaActualizarea(urlActualizare, "", eroare)) return IesireFaraGrafica;
    }
    const OptiuniLansator optiuni = CitesteOptiunile(ArgumenteleProcesului());
    if (!optiuni.captura.empty()) return RuleazaCaptura(instanta, optiuni);

    NumesteFirul("fereastra");
    DeschideJurnalul(dosarLansatorW, "Lansator");
    AplicaLansatorNou(CaleModulW());
    StabilesteDosarJoc();
    // The taskbar's progress is a COM object of this thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const int cod = RuleazaFereastra(instanta, comandaAfisare);
    if (SUCCEEDED(com)) CoUninitialize();
    return cod;
}
