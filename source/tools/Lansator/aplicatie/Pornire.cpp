#include "aplicatie/Pornire.h"

#include <objbase.h>

#include <cmath>

#include "aplicatie/AjutorElevat.h"
#include "aplicatie/Autoactualizare.h"
#include "aplicatie/Captura.h"
#include "aplicatie/ConfigurareRulare.h"
#include "aplicatie/Fereastra.h"
#include "aplicatie/Joc.h"
#include "aplicatie/JurnalLansator.h"
#include "aplicatie/LinieComanda.h"
#include "aplicatie/Proces.h"
#include "aplicatie/Scara.h"
#include "aplicatie/Setari.h"
#include "aplicatie/Sincronizari.h"
#include "aplicatie/StareFereastra.h"
#include "rulare/LucratorServer.h"
#include "transport/winhttp/WinHttpImpl.h"
#include "interfata/ResurseGrafice.h"
#include "platforma/BlocareDosar.h"
#include "platforma/JurnalFisier.h"
#include "platforma/ManerWindows.h"

namespace {

enum CodIesire { IesireNormala = 0, IesireFaraGrafica = 1, IesireDosarOcupat = 6 };

// How long the end of the program waits for the run and the poller together. Both stop at their
// next block or wait; a thread still inside a system call that no cancel reaches (a host that
// never answers, under some WinHTTP versions) is not waited for.
constexpr DWORD kAsteptareOprireMs = 500;

// Another launcher may be starting on this folder, or ending (a swap, an elevated restart, a
// closed window whose process is still winding down): the lock is retried for a while, and the
// other's window, once it shows, is brought forward instead.
bool PreiaDosarul(int& cod) {
    for (int incercare = 0; incercare < 80; ++incercare) {
        const Blocare blocare = IaBlocarea(dosarLansatorW, Jurnal());
        if (blocare == Blocare::Luata || blocare == Blocare::FaraScriere) return true;
        if (blocare == Blocare::TinutaDeAltUtilizator) {
            Jurnal().Scrie("dosarul e tinut de lansatorul altui utilizator; nu pornesc");
            MessageBoxW(nullptr,
                        L"Alt utilizator al acestui calculator actualizeaza acest dosar. Incearca din nou dupa ce "
                        L"termina.\n\nAnother user of this computer is updating this folder. Try again once they "
                        L"are done.",
                        L"Tavorin2", MB_ICONWARNING);
            cod = IesireDosarOcupat;
            return false;
        }
        if (const HWND alta = FereastraLansatoruluiDin(dosarLansatorW)) {
            AduceInFata(alta);
            cod = IesireNormala;
            return false;
        }
        Sleep(100);
    }
    Jurnal().Scrie("dosarul e tinut de alt proces fara fereastra; nu pornesc");
    MessageBoxW(nullptr,
                L"Alt lansator sau consola actualizeaza acest dosar. Inchide-l si incearca din nou.\n\n"
                L"Another launcher or console is updating this folder. Close it and try again.",
                L"Tavorin2", MB_ICONWARNING);
    cod = IesireDosarOcupat;
    return false;
}

// Cancels the run and the poll and waits for both, within kAsteptareOprireMs; false when one
// of them is still running.
bool OpresteFirele(Sincronizari& sincronizari, lansator::LucratorServer& server) {
    iesireProgram.Anuleaza();
    const ULONGLONG inceput = GetTickCount64();
    if (!sincronizari.Opreste(std::chrono::milliseconds(kAsteptareOprireMs))) return false;
    const ULONGLONG trecut = GetTickCount64() - inceput;
    const DWORD ramas = trecut >= kAsteptareOprireMs ? 0 : static_cast<DWORD>(kAsteptareOprireMs - trecut);
    return server.Opreste(std::chrono::milliseconds(ramas));
}

// The poll's client, made on the poller's own thread.
lansator::FunctieClientRulare ClientStareServer(const ConfigurareRulare& configurare) {
    return [gazde = configurare.gazde](lansator::ControlRulare& control) {
        NumesteFirul("stare-server");
        return std::make_unique<lansator::WinHttpImpl>(gazde, Jurnal(), &control);
    };
}

int RuleazaFereastra(HINSTANCE instanta, int comandaAfisare, const ConfigurareRulare& configurare) {
    int codOcupat = IesireNormala;
    if (!PreiaDosarul(codOcupat)) return codOcupat;
    // What the run and the poll report, and the window shows: declared first, destroyed last.
    lansator::StareLansator stareLansator;
    // Declared before the window's state, which points to it: destroyed after it.
    lansator::Disc disc = DiscProgram(Utf8DinW(dosarLansatorW));
    Sincronizari sincronizari(stareLansator, configurare, Utf8DinW(dosarLansatorW), caleLansator, disc);
    StareFereastra stare;
    stare.sincronizari = &sincronizari;
    stare.stare = &stareLansator;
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
    TrezesteFereastraLaSchimbari(stareLansator, fereastraPrincipala, stare);
    lansator::LucratorServer server(configurare.urlBaza, ClientStareServer(configurare), stareLansator, Jurnal(),
                                    &iesireProgram);
    if (JoculRuleaza() == 1)
        stareLansator.ArataJoculPornit();
    else
        sincronizari.Porneste(lansator::ModRulare::Actualizare);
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
    // The window goes first (PLAY and closing have destroyed it already), then every thread
    // ends before the program does: nothing runs while the statics go.
    if (IsWindow(fereastraPrincipala)) DestroyWindow(fereastraPrincipala);
    if (!OpresteFirele(sincronizari, server)) {
        // What a run writes survives the process ending at any moment (side files, flushed
        // renames, the journal); what must not happen is the statics going while it runs.
        Jurnal().Scrie("un fir nu s-a oprit in " + std::to_string(kAsteptareOprireMs) +
                       " ms (o gazda care nu raspunde); programul se incheie fara el");
        TerminateProcess(GetCurrentProcess(), static_cast<UINT>(cod));
    }
    stareLansator.LaSchimbare({});
    stare.cadru.Elibereaza();
    OpresteGrafica();
    return cod;
}

}  // namespace

int RuleazaLansatorul(HINSTANCE instanta, int comandaAfisare, const std::string& urlActualizare,
                      const char* const* cheiSuplimentare) {
    InitializeazaProces();
    ConfigurareRulare configurare = ConfigurareaImplicita();
    if (cheiSuplimentare != nullptr) AdaugaCheiPublice(configurare, cheiSuplimentare);
    if (!urlActualizare.empty()) {
        std::string eroare;
        if (!RedirectioneazaActualizarea(configurare, urlActualizare, "", eroare)) return IesireFaraGrafica;
    }
    std::vector<std::wstring> argumente = ArgumenteleProcesului();
    ParametriAjutor ajutor;
    std::string eroareAjutor;
    if (CitesteParametriAjutor(argumente, ajutor, eroareAjutor)) {
        // No window, no new launcher, no settings: the run's file work for the parent only.
        NumesteFirul("ajutor");
        StabilesteDosarJoc();
        return RuleazaAjutorul(ajutor, "Lansator (ajutor)", configurare, caleLansator);
    }
    if (!eroareAjutor.empty()) return IesireFaraGrafica;
    const OptiuniLansator optiuni = CitesteOptiunile(argumente);
    if (!optiuni.captura.empty()) return RuleazaCaptura(instanta, optiuni, configurare);

    NumesteFirul("fereastra");
    protectieElevata = DrepturiPesteUtilizator();
    DeschideJurnalul(dosarLansatorW, "Lansator");
    if (AplicaLansatorNou(CaleModulW(), configurare)) return IesireNormala;
    StabilesteDosarJoc();
    // The taskbar's progress is a COM object of this thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const int cod = RuleazaFereastra(instanta, comandaAfisare, configurare);
    if (SUCCEEDED(com)) CoUninitialize();
    return cod;
}
