#pragma once
// The one reading of Windows error codes for the engine's errno-style causes. Only a refused
// access is EACCES, the cause for which the launcher restarts with more rights; a file held
// open or locked by another program is EBUSY, which those rights would not cure.
namespace lansator {

// Win32 error code (GetLastError, _doserrno, a system_category error_code) to errno-style
// cause: 5 EACCES; 32, 33 and 1224 (in use, locked, mapped by another program) EBUSY; 19
// (write-protected medium) EROFS; 39 and 112 ENOSPC; 2 and 3 ENOENT; 80 and 183 EEXIST; 206
// ENAMETOOLONG; everything else EIO.
int CauzaDinCodWindows(unsigned long cod);

}  // namespace lansator
