/*
 * Finds out whether the disk under a folder loses time on seeks. PenalizareCautareDosar goes from
 * the folder to its mount point, the volume name, a device handle and the query, and a failure at
 * each stage ends in Necunoscuta. CitestePenalizarea judges the raw answer without calling the
 * system.
 */
#include "platforma/DiscCuCautare.h"

#include "disc/CaiLocale.h"
#include "platforma/ManerWindows.h"

using lansator::PenalizareCautare;

PenalizareCautare CitestePenalizarea(bool reusit, DWORD octeti, const DEVICE_SEEK_PENALTY_DESCRIPTOR& raspuns) {
    // Both the bytes returned and the size the driver reports must cover the descriptor. Otherwise
    // IncursSeekPenalty might still hold its initial zero and pass for Nu.
    if (!reusit || octeti < sizeof raspuns || raspuns.Size < sizeof raspuns) return PenalizareCautare::Necunoscuta;
    return raspuns.IncursSeekPenalty ? PenalizareCautare::Da : PenalizareCautare::Nu;
}

PenalizareCautare PenalizareCautareDosar(const std::string& dosar) {
    wchar_t radacina[MAX_PATH + 1];
    wchar_t volum[MAX_PATH + 1];
    // The mount point may be a folder rather than a drive root. It comes with the trailing
    // backslash that the second call requires.
    if (!GetVolumePathNameW(lansator::CaleDinUtf8(dosar).c_str(), radacina, MAX_PATH + 1) ||
        !GetVolumeNameForVolumeMountPointW(radacina, volum, MAX_PATH + 1)) {
        return PenalizareCautare::Necunoscuta;
    }
    // The volume itself is "\\?\Volume{...}" without the trailing separator; asking it needs no
    // access rights, so it works without elevation.
    std::wstring dispozitiv = volum;
    // With the backslash kept, CreateFileW would open the volume's root folder instead of the
    // device that answers the query.
    if (!dispozitiv.empty() && dispozitiv.back() == L'\\') dispozitiv.pop_back();
    const ManerWindows volumDeschis(CreateFileW(dispozitiv.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                OPEN_EXISTING, 0, nullptr));
    if (!volumDeschis.Valid()) return PenalizareCautare::Necunoscuta;
    STORAGE_PROPERTY_QUERY intrebare{};
    intrebare.PropertyId = StorageDeviceSeekPenaltyProperty;
    intrebare.QueryType = PropertyStandardQuery;
    DEVICE_SEEK_PENALTY_DESCRIPTOR raspuns{};
    DWORD octeti = 0;
    const bool reusit = DeviceIoControl(volumDeschis.Get(), IOCTL_STORAGE_QUERY_PROPERTY, &intrebare, sizeof intrebare,
                                        &raspuns, sizeof raspuns, &octeti, nullptr) != FALSE;
    return CitestePenalizarea(reusit, octeti, raspuns);
}
