#pragma once
// The window thread's copy of the shared state and the clock it reads.
#include <windows.h>

#include <cstdint>

#include "aplicatie/StareComuna.h"
#include "prezentare/StareAfisata.h"

// Window thread only.
extern StareAfisata stareAfisata;
// Tick count at which the transient notice ends.
extern DWORD expirareMesaj;
// Interface scale factor, within 1..3.
extern float scaraCurenta;

// Copies stareComuna under one hold of the lock, clamps the percentage, reads the pause
// request, looks for config.exe again when a run has just ended ready to play, and expires the
// transient notice.
void CopiazaStareaAfisata();

// Shows the text table entry idText for 6000 ms in place of the detail line.
void AfiseazaMesaj(std::int32_t idText);
