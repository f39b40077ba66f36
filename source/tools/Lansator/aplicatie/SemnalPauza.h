#pragma once
// The process-wide pause request shared by the window thread and the worker.
#include <windows.h>

#include <atomic>
#include <cstdint>

// 1 while the player wants transfers paused; only ever read and written atomically.
extern std::atomic<std::int32_t> pauzaCeruta;
// Manual-reset event: signalled while work may proceed, reset while paused. Created by
// CreeazaSemnalPauza and never closed: it lives as long as the process.
extern HANDLE evenimentContinuare;

// Called once at start-up, before any thread that waits on the event exists. Signalled and
// unpaused; false when the event cannot be created.
bool CreeazaSemnalPauza();

bool PauzaCeruta();

// Pause: reset the event, then set the flag. Resume: clear the flag, then signal the event.
// The order closes the window in which a waiter could see the flag set and the event signalled.
void ComutaPauza();
