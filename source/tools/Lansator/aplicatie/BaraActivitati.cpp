/*
 * Mirrors the displayed state onto the window's taskbar button through ITaskbarList3. ButonCreat
 * makes the connection and resets the remembered values; each later Actualizeaza compares the new
 * state with them, so that the shell is called only on a difference. Without a connection progress
 * is dropped, but the flash still works.
 */
#include "aplicatie/BaraActivitati.h"

UINT BaraActivitati::MesajButonCreat() {
    static const UINT mesaj = RegisterWindowMessageW(L"TaskbarButtonCreated");
    return mesaj;
}

TBPFLAG StareBara(const StareAfisata& stare) {
    // The order decides: an error wins over a pause, and a pause counts only while a run is busy.
    if (stare.etapa == Etapa::Eroare) return TBPF_ERROR;
    if (JocDisponibil(stare)) return TBPF_NOPROGRESS;
    if (stare.ocupat && stare.inPauza) return TBPF_PAUSED;
    const bool cuProcent = stare.etapa == Etapa::Verificare || stare.etapa == Etapa::Reparare || stare.etapa == Etapa::Descarcare;
    return cuProcent && !stare.progresNedeterminat ? TBPF_NORMAL : TBPF_INDETERMINATE;
}

void BaraActivitati::ButonCreat(HWND fereastra, const StareAfisata& stare) {
    if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                reinterpret_cast<void**>(bara_.Adresa()))) ||
        FAILED(bara_.Get()->HrInit())) {
        bara_ = PointerCom<ITaskbarList3>();
        return;
    }
    // A new button shows nothing; without this reset an unchanged state would be skipped after a
    // shell restart.
    stareAfisata_ = TBPF_NOPROGRESS;
    procentAfisat_ = -1;
    AfiseazaProgresul(fereastra, stare);
}

void BaraActivitati::Actualizeaza(HWND fereastra, const StareAfisata& stare) {
    // Only the step from busy to idle counts, so further idle copies do not flash again.
    const bool terminat = ocupatAnterior_ && !stare.ocupat;
    ocupatAnterior_ = stare.ocupat != 0;
    if (terminat && (IsIconic(fereastra) || GetForegroundWindow() != fereastra)) {
        FLASHWINFO clipire = {};
        clipire.cbSize = sizeof(clipire);
        clipire.hwnd = fereastra;
        clipire.dwFlags = FLASHW_TRAY | FLASHW_TIMERNOFG;
        FlashWindowEx(&clipire);
    }
    AfiseazaProgresul(fereastra, stare);
}

void BaraActivitati::AfiseazaProgresul(HWND fereastra, const StareAfisata& stare) {
    if (bara_.Get() == nullptr) return;
    const TBPFLAG nou = StareBara(stare);
    if (nou != stareAfisata_) {
        bara_.Get()->SetProgressState(fereastra, nou);
        stareAfisata_ = nou;
        // -1 makes the percentage go out again under the new state, even if it did not change.
        procentAfisat_ = -1;
    }
    const bool cuValoare = nou == TBPF_NORMAL || nou == TBPF_PAUSED || nou == TBPF_ERROR;
    if (cuValoare && stare.procent != procentAfisat_) {
        bara_.Get()->SetProgressValue(fereastra, static_cast<ULONGLONG>(stare.procent), 100);
        procentAfisat_ = stare.procent;
    }
}
