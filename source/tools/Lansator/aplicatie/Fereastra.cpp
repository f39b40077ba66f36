#include "aplicatie/Fereastra.h"

#include <windowsx.h>
#include <shellapi.h>

#include <cmath>
#include <exception>
#include <string>

#include "ConfigurareLansator.h"
#include "aplicatie/BaraActivitati.h"
#include "aplicatie/ControlRularii.h"
#include "prezentare/CheieCadru.h"
#include "aplicatie/FirSincronizare.h"
#include "aplicatie/Joc.h"
#include "aplicatie/JurnalLansator.h"
#include "aplicatie/Proces.h"
#include "aplicatie/Scara.h"
#include "aplicatie/Setari.h"
#include "aplicatie/StareFereastra.h"
#include "transport/winhttp/Utf8InUtf16.h"
#include "interfata/Cadru.h"
#include "interfata/ResurseGrafice.h"
#include "interfata/SuprafataMemorie.h"

namespace {

constexpr UINT_PTR kCronometru = 1;
constexpr UINT kPerioadaMs = 50;
constexpr const wchar_t* kClasa = L"Tavorin2LansatorWnd";

BaraActivitati baraActivitati;
// The key of the frame on screen; the timer repaints only when the next one differs.
CheieCadru cheieAfisata;

void Invalideaza(HWND fereastra) { InvalidateRect(fereastra, nullptr, FALSE); }

CheieCadru CheiaCadruluiCurent(HWND fereastra) {
    RECT zona = {};
    GetClientRect(fereastra, &zona);
    return CheiaCadrului(stareAfisata, scaraCurenta, zona.right - zona.left, zona.bottom - zona.top, citesteTick(),
                         momentPornire);
}

void Deseneaza(HWND fereastra) {
    PAINTSTRUCT desen;
    const HDC dc = BeginPaint(fereastra, &desen);
    const CheieCadru cheie = CheiaCadruluiCurent(fereastra);
    {
        // The whole frame off screen, then one copy: the window never shows a partial frame.
        const SuprafataMemorie suprafata(cheie.latime, cheie.inaltime);
        if (suprafata.Valida()) {
            DeseneazaCadrul(suprafata.Dc(), cheie.latime, cheie.inaltime, scaraCurenta, stareAfisata);
            BitBlt(dc, 0, 0, cheie.latime, cheie.inaltime, suprafata.Dc(), 0, 0, SRCCOPY);
        }
    }
    EndPaint(fereastra, &desen);
    cheieAfisata = cheie;
}

void DeschidePagina(const char* cale) {
    const std::wstring adresa = lansator::Utf8InUtf16(std::string(lansator::kSite) + cale);
    ShellExecuteW(fereastraPrincipala, L"open", adresa.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void SchimbaLimba() {
    stareAfisata.limba = stareAfisata.limba == 1 ? 0 : 1;
    SalveazaLimba(stareAfisata.limba, CaleIniLansator(), CaleIniUtilizator());
}

HCURSOR Cursor(std::int32_t buton) {
    const bool mana = buton > BaraTitlu && (buton != Joaca || JocDisponibil(stareAfisata));
    return LoadCursorW(nullptr, mana ? IDC_HAND : IDC_ARROW);
}

LRESULT Proceseaza(HWND fereastra, UINT mesaj, WPARAM w, LPARAM l) {
    if (mesaj == BaraActivitati::MesajButonCreat()) {
        baraActivitati.ButonCreat(fereastra, stareAfisata);
        return 0;
    }
    switch (mesaj) {
        case WM_CREATE:
            SetTimer(fereastra, kCronometru, kPerioadaMs, nullptr);
            return 0;
        case WM_TIMER:
            if (w == kCronometru) {
                CopiazaStareaAfisata();
                baraActivitati.Actualizeaza(fereastra, stareAfisata);
                if (CheiaCadruluiCurent(fereastra) != cheieAfisata) Invalideaza(fereastra);
            }
            return 0;
        case WM_PAINT:
            Deseneaza(fereastra);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_SETCURSOR:
            if (LOWORD(l) != HTCLIENT) break;
            SetCursor(Cursor(stareAfisata.butonSubCursor));
            return 1;
        case WM_MOUSEMOVE: {
            const std::int32_t buton = ButonSubCursor(l);
            if (buton != stareAfisata.butonSubCursor) {
                stareAfisata.butonSubCursor = buton;
                Invalideaza(fereastra);
            }
            TRACKMOUSEEVENT urmarire = {};
            urmarire.cbSize = sizeof(urmarire);
            urmarire.dwFlags = TME_LEAVE;
            urmarire.hwndTrack = fereastra;
            TrackMouseEvent(&urmarire);
            return 0;
        }
        case WM_MOUSELEAVE:
            stareAfisata.butonSubCursor = Niciunul;
            stareAfisata.butonApasat = Niciunul;
            Invalideaza(fereastra);
            return 0;
        case WM_LBUTTONDOWN: {
            const std::int32_t buton = ButonSubCursor(l);
            if (buton == BaraTitlu) {
                ReleaseCapture();
                SendMessageW(fereastra, WM_NCLBUTTONDOWN, HTCAPTION, 0);
            } else if (buton != Niciunul) {
                stareAfisata.butonApasat = buton;
                SetCapture(fereastra);
                Invalideaza(fereastra);
            }
            return 0;
        }
        case WM_LBUTTONUP: {
            const std::int32_t buton = ButonSubCursor(l);
            const std::int32_t apasat = stareAfisata.butonApasat;
            stareAfisata.butonApasat = Niciunul;
            if (GetCapture() == fereastra) ReleaseCapture();
            Invalideaza(fereastra);
            if (apasat == Niciunul || apasat != buton) return 0;
            ExecutaActiunea(buton);
            Invalideaza(fereastra);
            return 0;
        }
        case WM_DPICHANGED: {
            scaraCurenta = LimiteazaScara(static_cast<float>(LOWORD(w)) / 96.0f);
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
            // The worker and the poller stop at their next block while the loop winds down.
            controlRulare.Anuleaza();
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
    try {
        return Proceseaza(fereastra, mesaj, w, l);
    } catch (const std::exception& exceptie) {
        Jurnal().Scrie("exceptie in procedura ferestrei, mesajul " + std::to_string(mesaj) + ": " + exceptie.what());
    } catch (...) {
        Jurnal().Scrie("exceptie necunoscuta in procedura ferestrei, mesajul " + std::to_string(mesaj));
    }
    return DefWindowProcW(fereastra, mesaj, w, l);
}

POINT PozitieCentrata(int latime, int inaltime) {
    return POINT{(GetSystemMetrics(SM_CXSCREEN) - latime) / 2, (GetSystemMetrics(SM_CYSCREEN) - inaltime) / 2};
}

}  // namespace

std::int32_t ButonSubCursor(LPARAM pozitie) {
    const int x = static_cast<int>(std::floor(static_cast<float>(GET_X_LPARAM(pozitie)) / scaraCurenta));
    const int y = static_cast<int>(std::floor(static_cast<float>(GET_Y_LPARAM(pozitie)) / scaraCurenta));
    return ButonLaPunct(x, y, stareAfisata);
}

void ExecutaActiunea(std::int32_t idButon) {
    switch (idButon) {
        case Minimizeaza: ShowWindow(fereastraPrincipala, SW_MINIMIZE); break;
        case Inchide: PostMessageW(fereastraPrincipala, WM_CLOSE, 0, 0); break;
        case Limba: SchimbaLimba(); break;
        case Site: DeschidePagina(""); break;
        case Discord: DeschidePagina("/discord"); break;
        case Cont: DeschidePagina("/account"); break;
        case Pauza:
            controlRulare.ComutaPauza();
            Jurnal().Scrie(controlRulare.InPauza() ? "pauza ceruta" : "continuare ceruta");
            break;
        case Repara: PornesteSincronizarea(true); break;
        case Setari: PornesteConfigurarea(); break;
        case Joaca:
            if (stareAfisata.etapa == Eroare)
                PornesteSincronizarea(false);
            else if (JocDisponibil(stareAfisata))
                PornesteJocul();
            else
                AfiseazaMesaj(MesajAsteaptaActualizarea);
            break;
        default: break;
    }
}

HWND CreeazaFereastraPrincipala(HINSTANCE instanta) {
    WNDCLASSEXW clasa = {};
    clasa.cbSize = sizeof(clasa);
    clasa.lpfnWndProc = ProceduraFereastra;
    clasa.hInstance = instanta;
    clasa.hIcon = LoadIconW(instanta, MAKEINTRESOURCEW(1));
    clasa.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    clasa.lpszClassName = kClasa;
    if (RegisterClassExW(&clasa) == 0) return nullptr;
    const int latime = Pixeli(kLatimeDesign, scaraCurenta);
    const int inaltime = Pixeli(kInaltimeDesign, scaraCurenta);
    const POINT pozitie = PozitieCentrata(latime, inaltime);
    return CreateWindowExW(WS_EX_APPWINDOW, kClasa, L"Tavorin2", WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, pozitie.x,
                           pozitie.y, latime, inaltime, nullptr, nullptr, instanta, nullptr);
}

void PotrivesteFereastraLaScara(HWND fereastra) {
    const int latime = Pixeli(kLatimeDesign, scaraCurenta);
    const int inaltime = Pixeli(kInaltimeDesign, scaraCurenta);
    const POINT pozitie = PozitieCentrata(latime, inaltime);
    SetWindowPos(fereastra, nullptr, pozitie.x, pozitie.y, latime, inaltime, SWP_NOZORDER | SWP_NOACTIVATE);
}
