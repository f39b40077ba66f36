#pragma once
// Putting a new file over an old one without ever removing the old one first: whatever fails,
// and wherever the process ends, the name holds the old file or the new one.
#include <functional>
#include <string>
#include <system_error>

#include "disc/Disc.h"

namespace lansator {

// A rename of a file over tinta, replacing it.
using FunctieMutare = std::function<bool(std::error_code& eroare)>;

// Runs muta, and again after 10, 20, 40 and 80 ms while it fails because another program holds
// tinta open (a scanner or an indexer reading it). tinta itself is never removed, unless it is an
// empty folder, which holds nothing. cauza: the errno-style cause of the last failure, EBUSY
// where tinta is held open (TintaTinutaDeschisa, disc/DiscSistem.h), which more rights would not cure.
bool InlocuiesteFaraStergere(Disc& disc, const FunctieMutare& muta, const std::string& tinta, std::error_code& eroare,
                             int& cauza);

}  // namespace lansator
