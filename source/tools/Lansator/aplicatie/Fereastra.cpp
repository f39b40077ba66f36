/*
 * Runs the launcher's window on its own thread: messages update the StareFereastra given at
 * creation, and painting draws from it. Worker news arrives as kMesajStareSchimbata, which copies
 * the shared state into stare.afisata, while a timer moves what depends on time. Both repaint only
 * when the frame's key differs from the one last painted. Mouse messages are turned into button
 * ids by ButonSubCursor, and a press and release on the same button reach ExecutaActiunea.
 */
#include "aplicatie/Fereastra.h"

#include <windowsx.h>

#include <cmath>
#include <exception>
#include <string>

#include "aplicatie/Autoactualizare.h"
#include "aplicatie/BaraActivitati.h"
#include "aplicatie/Joc.h"
#include "aplicatie/JurnalLansator.h"
#include "aplicatie/PaginiSite.h"
#include "aplicatie/Proces.h"
#include "aplicatie/Scara.h"
#include "aplicatie/Setari.h"
#include "aplicatie/Sincronizari.h"
#include "aplicatie/StareFereastra.h"
#include "interfata/Cadru.h"
#include "interfata/ResurseGrafice.h"
#include "interfata/SuprafataMemorie.h"
#include "prezentare/CheieCadru.h"

namespace {

constexpr UINT_PTR kCronometru = 1;
// Twenty ticks a second; a tick that leaves the frame's key unchanged costs no repaint.
constexpr UINT kPerioadaMs = 50;
constexpr const wchar_t* kClasa = L"Tavorin2LansatorWnd";

void Invalideaza(HWND fereastra) { InvalidateRect(fereastra, nullptr, FALSE); }

CheieCadru CheiaCadruluiCurent(HWND fereastra, const StareFereastra& stare) {
    RECT zona = {};
    GetClientRect(fereastra, &zona);
    return CheiaCadrului(stare.afisata, stare.scara, zona.right - zona.left, zona.bottom - zona.top, citesteTick(),
                         momentPornire);
}

void Deseneaza(HWND fereastra, StareFereastra& stare) {
    PAINTSTRUCT desen;
    const HDC dc = BeginPaint(fereastra, &desen);
    // Taken before drawing, so time that passes during the drawing shows up as a difference at the
    // next comparison. BeginPaint and EndPaint run even if the surface fails: without them the
    // area stays invalid and WM_PAINT keeps coming.
    const CheieCadru cheie = CheiaCadruluiCurent(fereastra, stare);
    {
        // The whole frame off screen, then one copy: the window never shows a partial frame.
        const SuprafataMemorie suprafata(cheie.latime, cheie.inaltime);
        if (suprafata.Valida()) {
            DeseneazaCadrul(suprafata.Dc(), cheie.latime, cheie.inaltime, stare.scara, stare.afisata, stare.cadru);
            BitBlt(dc, 0, 0, cheie.latime, cheie.inaltime, suprafata.Dc(), 0, 0, SRCCOPY);
        }
    }
    EndPaint(fereastra, &desen);
    stare.cheieAfisata = cheie;
}

void SchimbaLimba(StareAfisata& afisata) {
    // 1 becomes 0 and anything else becomes 1. The choice is saved at once, not at exit.
    afisata.limba = afisata.limba == 1 ? 0 : 1;
    SalveazaLimba(afisata.limba, CaleIniLansator(), CaleIniUtilizator());
}

HCURSOR Cursor(const StareAfisata& afisata) {
    const std::int32_t buton = afisata.butonSubCursor;
    // Relies on the clickable buttons having ids above BaraTitlu. Joaca gets the hand only while
    // the game is available.
    const bool mana = buton > BaraTitlu && (buton != Joaca || JocDisponibil(afisata));
    return LoadCursorW(nullptr, mana ? IDC_HAND : IDC_ARROW);
}

// A run ended on a refused permission: an elevated helper may do its file work while this
// window, its lock and PLAY stay here. On the window's thread, which shows the prompt.
void TrateazaElevarea(StareFereastra& stare) {
    if (stare.sincronizari != nullptr)
        stare.sincronizari->PornesteElevat(lansator::ModRulare::Actualizare, ArgumenteFaraProgram(GetCommandLineW()));
}

// The state the window was created with; null before WM_NCCREATE.
StareFereastra* StareaFerestrei(HWND fereastra) {
    return reinterpret_cast<StareFereastra*>(GetWindowLongPtrW(fereastra, GWLP_USERDATA));
}

LRESULT Proceseaza(HWND fereastra, StareFereastra& stare, UINT mesaj, WPARAM w, LPARAM l) {
    StareAfisata& afisata = stare.afisata;
    // This message's number comes from a call, so it is compared here and not as a case label.
    if (mesaj == BaraActivitati::MesajButonCreat()) {
        stare.baraActivitati.ButonCreat(fereastra, afisata);
        return 0;
    }
    switch (mesaj) {
        case WM_CREATE:
            SetTimer(fereastra, kCronometru, kPerioadaMs, nullptr);
            return 0;
        case kMesajStareSchimbata:
            // The request is taken, not just read, so one refusal gives one prompt. This comes
            // before the copy, so that the copy includes whatever starting the helper changed.
            if (stare.stare != nullptr && stare.stare->PreiaCerereaDeElevare()) TrateazaElevarea(stare);
            CopiazaStareaAfisata(stare);
            stare.baraActivitati.Actualizeaza(fereastra, afisata);
            if (CheiaCadruluiCurent(fereastra, stare) != stare.cheieAfisata) Invalideaza(fereastra);
            return 0;
        case WM_TIMER:
            // The animation, the speed and the notice's end: what changes with time alone.
            if (w == kCronometru) {
                AvanseazaTimpul(stare);
                if (CheiaCadruluiCurent(fereastra, stare) != stare.cheieAfisata) Invalideaza(fereastra);
            }
            return 0;
        case WM_PAINT:
            Deseneaza(fereastra, stare);
            return 0;
        case WM_ERASEBKGND:
            // Reports the background as erased: the frame covers the whole client area, and a
            // separate erase would flicker.
            return 1;
        case WM_SETCURSOR:
            // Borders and the like keep the default cursor. Returning 1 below stops the default
            // handling from putting back the class's arrow.
            if (LOWORD(l) != HTCLIENT) break;
            SetCursor(Cursor(afisata));
            return 1;
        case WM_MOUSEMOVE: {
            const std::int32_t buton = ButonSubCursor(stare, l);
            if (buton != afisata.butonSubCursor) {
                afisata.butonSubCursor = buton;
                Invalideaza(fereastra);
            }
            // Windows drops the tracking once it has sent WM_MOUSELEAVE, so each move asks for it
            // again; without it the last button would stay lit after the cursor leaves.
            TRACKMOUSEEVENT urmarire = {};
            urmarire.cbSize = sizeof(urmarire);
            urmarire.dwFlags = TME_LEAVE;
            urmarire.hwndTrack = fereastra;
            TrackMouseEvent(&urmarire);
            return 0;
        }
        case WM_MOUSELEAVE:
            afisata.butonSubCursor = Niciunul;
            // A press is forgotten when the cursor leaves, so a later release does nothing.
            afisata.butonApasat = Niciunul;
            Invalideaza(fereastra);
            return 0;
        case WM_LBUTTONDOWN: {
            const std::int32_t buton = ButonSubCursor(stare, l);
            if (buton == BaraTitlu) {
                // The window has no caption of its own, so Windows is told that one was pressed
                // and runs its usual move loop. That loop needs the mouse capture free, and the
                // call returns when the drag ends.
                ReleaseCapture();
                SendMessageW(fereastra, WM_NCLBUTTONDOWN, HTCAPTION, 0);
            } else if (buton != Niciunul) {
                afisata.butonApasat = buton;
                // With the capture, a release outside the window still arrives here and clears the
                // pressed look.
                SetCapture(fereastra);
                Invalideaza(fereastra);
            }
            return 0;
        }
        case WM_LBUTTONUP: {
            const std::int32_t buton = ButonSubCursor(stare, l);
            // Read before the field is cleared, and cleared before the action runs, so the button
            // is not drawn pressed while its action is at work.
            const std::int32_t apasat = afisata.butonApasat;
            afisata.butonApasat = Niciunul;
            if (GetCapture() == fereastra) ReleaseCapture();
            Invalideaza(fereastra);
            // Pressing Pauza, sliding to Site and letting go does nothing: both ends must hit the
            // same button.
            if (apasat == Niciunul || apasat != buton) return 0;
            ExecutaActiunea(stare, buton);
            Invalideaza(fereastra);
            return 0;
        }
        case WM_DPICHANGED: {
            // 144 DPI gives 1.5, subject to LimiteazaScara. The scale is set before the resize
            // because SetWindowPos can send messages that already use it.
            stare.scara = LimiteazaScara(static_cast<float>(LOWORD(w)) / 96.0f);
            const RECT* sugerat = reinterpret_cast<const RECT*>(l);
            SetWindowPos(fereastra, nullptr, sugerat->left, sugerat->top, sugerat->right - sugerat->left,
                         sugerat->bottom - sugerat->top, SWP_NOZORDER | SWP_NOACTIVATE);
            Invalideaza(fereastra);
            return 0;
        }
        case WM_CLOSE:
            DestroyWindow(fereastra);
            return 0;
        case WM_DESTROY:
            // The run and the poller stop at once while the loop winds down.
            iesireProgram.Anuleaza();
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(fereastra, mesaj, w, l);
}

// Nothing escapes the window procedure: an unexpected failure is logged and left to the
// default handling.
LRESULT CALLBACK ProceduraFereastra(HWND fereastra, UINT mesaj, WPARAM w, LPARAM l) {
    // CreateWindowExW's last argument arrives here. The few messages Windows sends earlier find no
    // state and get the default handling; this one goes on to it as well, since creation fails
    // unless WM_NCCREATE returns TRUE.
    if (mesaj == WM_NCCREATE) {
        const CREATESTRUCTW* creare = reinterpret_cast<const CREATESTRUCTW*>(l);
        SetWindowLongPtrW(fereastra, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creare->lpCreateParams));
    }
    StareFereastra* stare = StareaFerestrei(fereastra);
    if (stare == nullptr) return DefWindowProcW(fereastra, mesaj, w, l);
    try {
        return Proceseaza(fereastra, *stare, mesaj, w, l);
    } catch (const std::exception& exceptie) {
        Jurnal().Scrie("exceptie in procedura ferestrei, mesajul " + std::to_string(mesaj) + ": " + exceptie.what());
    } catch (...) {
        Jurnal().Scrie("exceptie necunoscuta in procedura ferestrei, mesajul " + std::to_string(mesaj));
    }
    return DefWindowProcW(fereastra, mesaj, w, l);
}

// The start functions return a text id, with kFaraMesaj when there is nothing to tell the player.
void AfiseazaMesajul(StareFereastra& stare, std::int32_t idText) {
    if (idText != kFaraMesaj) AfiseazaMesaj(stare, idText);
}

// Uses the whole primary screen, taskbar included: a 1000 x 620 window on 1920 x 1080 goes to
// (460, 230). A window larger than the screen gets negative coordinates and overhangs both sides
// equally.
POINT PozitieCentrata(int latime, int inaltime) {
    return POINT{(GetSystemMetrics(SM_CXSCREEN) - latime) / 2, (GetSystemMetrics(SM_CYSCREEN) - inaltime) / 2};
}

}  // namespace

std::int32_t ButonSubCursor(const StareFereastra& stare, LPARAM pozitie) {
    // While the mouse is captured, positions can be negative. At scale 1.5, x = -1 gives -0.67,
    // which floor takes to -1, outside; a plain cast would give 0, inside the window.
    const int x = static_cast<int>(std::floor(static_cast<float>(GET_X_LPARAM(pozitie)) / stare.scara));
    const int y = static_cast<int>(std::floor(static_cast<float>(GET_Y_LPARAM(pozitie)) / stare.scara));
    return ButonLaPunct(x, y, stare.afisata, stare.cadru);
}

void ExecutaActiunea(StareFereastra& stare, std::int32_t idButon) {
    switch (idButon) {
        case Minimizeaza: ShowWindow(fereastraPrincipala, SW_MINIMIZE); break;
        // Posted, not sent, so the window is destroyed only after the click's handler has finished
        // with it.
        case Inchide: PostMessageW(fereastraPrincipala, WM_CLOSE, 0, 0); break;
        case Limba: SchimbaLimba(stare.afisata); break;
        case Site: DeschidePagina(""); break;
        case Discord: DeschidePagina("/discord"); break;
        case Cont: DeschidePagina("/account"); break;
        case Pauza:
            if (stare.sincronizari == nullptr) break;
            // Toggled first, so the log line below reads the new state.
            stare.sincronizari->ComutaPauza();
            Jurnal().Scrie(stare.sincronizari->InPauza() ? "pauza ceruta" : "continuare ceruta");
            break;
        case Repara:
            if (stare.sincronizari != nullptr) stare.sincronizari->Porneste(lansator::ModRulare::Reparare);
            break;
        case Setari:
            // Dimmed while a run places files; this covers a click that came before the window knew.
            if (stare.stare != nullptr) {
                // A fresh snapshot of the shared state, since stare.afisata is only as recent as
                // the last message handled.
                const InstantaneuStare acum = stare.stare->Instantaneu();
                if (InlocuiesteFisiere(acum.ocupat != 0, acum.etapa)) break;
            }
            AfiseazaMesajul(stare, PornesteConfigurarea());
            break;
        case Joaca:
            // In the error stage this button means retry, so that is tested before whether the
            // game can be played.
            if (stare.afisata.etapa == Etapa::Eroare) {
                if (stare.sincronizari != nullptr) stare.sincronizari->Porneste(lansator::ModRulare::Actualizare);
            }
            else if (JocDisponibil(stare.afisata))
                AfiseazaMesajul(stare, PornesteJocul());
            else
                AfiseazaMesaj(stare, MesajAsteaptaActualizarea);
            break;
        default: break;
    }
}

HWND CreeazaFereastraPrincipala(HINSTANCE instanta, StareFereastra& stare) {
    WNDCLASSEXW clasa = {};
    clasa.cbSize = sizeof(clasa);
    clasa.lpfnWndProc = ProceduraFereastra;
    clasa.hInstance = instanta;
    clasa.hIcon = LoadIconW(instanta, MAKEINTRESOURCEW(1));
    clasa.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    clasa.lpszClassName = kClasa;
    // A class name registers once per process, so a second call ends here with null.
    if (RegisterClassExW(&clasa) == 0) return nullptr;
    const int latime = Pixeli(kLatimeDesign, stare.scara);
    const int inaltime = Pixeli(kInaltimeDesign, stare.scara);
    const POINT pozitie = PozitieCentrata(latime, inaltime);
    // Without WS_VISIBLE the window starts hidden. WM_NCCREATE and WM_CREATE run inside this call,
    // so stare must be ready before it.
    return CreateWindowExW(WS_EX_APPWINDOW, kClasa, L"Tavorin2", WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, pozitie.x,
                           pozitie.y, latime, inaltime, nullptr, nullptr, instanta, &stare);
}

// Leaves StareFereastra alone: drawing and hit testing use stare.scara, so the caller must set the
// same scale there.
void PotrivesteFereastraLaScara(HWND fereastra, float scara) {
    const int latime = Pixeli(kLatimeDesign, scara);
    const int inaltime = Pixeli(kInaltimeDesign, scara);
    const POINT pozitie = PozitieCentrata(latime, inaltime);
    SetWindowPos(fereastra, nullptr, pozitie.x, pozitie.y, latime, inaltime, SWP_NOZORDER | SWP_NOACTIVATE);
}
