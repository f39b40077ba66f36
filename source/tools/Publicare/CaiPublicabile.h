#pragma once
// Which relative paths a release may publish. The launcher's own EsteCaleSigura decides what
// it would drop; this adds the reason, in words, and the names that only clash on Windows.
#include <string>
#include <vector>

namespace publicare {

// Why the launcher drops the path ("" when EsteCaleSigura accepts it).
std::string MotivCaleNesigura(const std::string& cale);

// Why the path cannot be published ("" when it can): everything the launcher drops, names
// that are not UTF-8, names Windows cannot create, and the launcher's own files at the top
// in any letter case.
std::string MotivRefuz(const std::string& cale);

// Paths equal but for letter case as Windows folds it (CheieNumeWindows, beyond ASCII): one
// file on Windows, two entries in a manifest. One message per clash, naming both paths.
std::vector<std::string> ColiziuniMajuscule(const std::vector<std::string>& cai);

}  // namespace publicare
