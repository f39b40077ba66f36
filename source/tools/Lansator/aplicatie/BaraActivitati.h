#pragma once
// The window's taskbar button: the update's progress on it, and a flash when the update ends
// while the player looks elsewhere.
#include <windows.h>

#include <shobjidl.h>

#include <utility>

#include "prezentare/StareAfisata.h"

// Owner of one COM interface pointer; empty when it holds none.
template <typename Interfata>
class PointerCom {
public:
    PointerCom() noexcept = default;
    ~PointerCom() { Elibereaza(); }
    PointerCom(const PointerCom&) = delete;
    PointerCom& operator=(const PointerCom&) = delete;
    PointerCom(PointerCom&& altul) noexcept : p_(std::exchange(altul.p_, nullptr)) {}
    PointerCom& operator=(PointerCom&& altul) noexcept {
        if (this != &altul) {
            Elibereaza();
            p_ = std::exchange(altul.p_, nullptr);
        }
        return *this;
    }
    Interfata* Get() const noexcept { return p_; }
    Interfata** Adresa() noexcept {
        Elibereaza();
        return &p_;
    }

private:
    void Elibereaza() noexcept {
        if (p_ != nullptr) p_->Release();
        p_ = nullptr;
    }
    Interfata* p_ = nullptr;
};

// The taskbar's state for a displayed state: normal while verifying or downloading, paused
// while paused, error in stage 9, none when the game may be played, indeterminate otherwise.
TBPFLAG StareBara(const StareAfisata& stare);

class BaraActivitati {
public:
    // The message the shell sends once the window's taskbar button exists (and again after
    // the shell restarts); only then does the taskbar take progress.
    static UINT MesajButonCreat();

    // On MesajButonCreat: (re)connects to the taskbar and shows the current state again.
    void ButonCreat(HWND fereastra, const StareAfisata& stare);
    // On every copy of the state: changes what the taskbar shows, only when it changed, and
    // flashes the button when a run ends while the window is minimised or in the background.
    void Actualizeaza(HWND fereastra, const StareAfisata& stare);

private:
    void AfiseazaProgresul(HWND fereastra, const StareAfisata& stare);

    PointerCom<ITaskbarList3> bara_;
    TBPFLAG stareAfisata_ = TBPF_NOPROGRESS;
    int procentAfisat_ = -1;
    bool ocupatAnterior_ = false;
};
