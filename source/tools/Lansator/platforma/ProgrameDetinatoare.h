#pragma once
// The programs that hold a file open, as the Restart Manager lists them.
#include <string>
#include <vector>

// The image names ("config.exe") of the processes that hold cale, or their friendly names where
// the image cannot be read; empty when none is listed or the Restart Manager cannot be reached.
std::vector<std::string> ProgrameDetinatoare(const std::wstring& cale);
