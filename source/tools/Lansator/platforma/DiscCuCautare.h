#pragma once
// Whether the disk that holds a folder pays for seeks (a spinning disk), as Windows answers
// IOCTL_STORAGE_QUERY_PROPERTY with StorageDeviceSeekPenaltyProperty.
#include <windows.h>
#include <winioctl.h>

#include <string>

#include "verificare/Plan.h"

// Necunoscuta when the volume cannot be opened or gives no usable answer.
lansator::PenalizareCautare PenalizareCautareDosar(const std::string& dosar);

// The answer of the query: whether it succeeded, the bytes it returned and the descriptor.
lansator::PenalizareCautare CitestePenalizarea(bool reusit, DWORD octeti, const DEVICE_SEEK_PENALTY_DESCRIPTOR& raspuns);
