#pragma once
// What shapes each cached layer of the frame, as a key: two frames with equal keys have equal
// pixels in that layer. A layer's key is the key of the one beneath it followed by its own.
#include <cstdint>
#include <string>

#include "prezentare/StareAfisata.h"

// The background and every panel but what moves with progress (the pixel size is checked
// apart): scale, language, stage, pause, server fields and channels, news, hover and press.
std::string CheieParteFixa(float scara, const StareAfisata& stare);

// What the percentage and the bar show besides the stage: progress and the sweep's phase.
std::string CheieProcentSiBara(const StareAfisata& stare, std::int32_t fazaBaleiaj);

// What the detail line shows besides the stage, language and pause: counters, speed, the
// current item, the error and the transient notice.
std::string CheieDetaliu(const StareAfisata& stare);
