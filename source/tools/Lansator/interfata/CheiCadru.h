#pragma once
// What shapes each cached layer of the frame, as a key: two frames with equal keys have equal
// pixels in that layer.
#include <cstdint>
#include <string>

#include "aplicatie/StareAfisata.h"

// The background and every panel but what moves with progress (the pixel size is checked
// apart): scale, language, stage, pause, server fields and channels, news, hover and press.
std::string CheieParteFixa(float scara, const StareAfisata& stare);

// Percentage, bar and detail line: progress, counters, speed, the current item, the error and
// the transient notice, and the sweep's phase.
std::string CheieParteVariabila(const StareAfisata& stare, std::int32_t fazaBaleiaj);
