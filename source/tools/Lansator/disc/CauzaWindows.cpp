#include "disc/CauzaWindows.h"

#include <cerrno>

namespace lansator {

// The codes (winerror.h) are fixed by the system's ABI, so the table is portable and tested natively.
int CauzaDinCodWindows(unsigned long cod) {
    switch (cod) {
        case 5:  // ERROR_ACCESS_DENIED
            return EACCES;
        case 32:    // ERROR_SHARING_VIOLATION
        case 33:    // ERROR_LOCK_VIOLATION
        case 1224:  // ERROR_USER_MAPPED_FILE
            return EBUSY;
        case 19:  // ERROR_WRITE_PROTECT
            return EROFS;
        case 39:   // ERROR_HANDLE_DISK_FULL
        case 112:  // ERROR_DISK_FULL
            return ENOSPC;
        case 2:  // ERROR_FILE_NOT_FOUND
        case 3:  // ERROR_PATH_NOT_FOUND
            return ENOENT;
        case 80:   // ERROR_FILE_EXISTS
        case 183:  // ERROR_ALREADY_EXISTS
            return EEXIST;
        case 206:  // ERROR_FILENAME_EXCED_RANGE
            return ENAMETOOLONG;
        default:
            return EIO;
    }
}

}  // namespace lansator
