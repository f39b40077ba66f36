#pragma once
// Numbers, sizes, speeds and time left as the window prints them, in the language limba.
#include <cstdint>
#include <string>

// One decimal, with "," in Romanian and "." in English.
std::wstring FormateazaZecimala(double valoare, std::int32_t limba);

// "done / total" in MB with one decimal below 10 MB, whole MB below 1 GB, GB with one decimal
// from 1 GB up. Called only with a total above 0.
std::wstring FormateazaDimensiuni(std::int64_t octetiFacuti, std::int64_t octetiTotal, std::int32_t limba);

// "(instalat 95 MB)": the installed size beside the bytes on the wire, in the units of
// FormateazaDimensiuni's total.
std::wstring FormateazaInstalat(std::int64_t octeti, std::int32_t limba);

// MB/s with one decimal; called only for speeds above 1024 bytes per second.
std::wstring FormateazaViteza(double octetiPeSecunda, std::int32_t limba);

// The time left of SecundeRamase (prezentare/EstimareViteza.h).
std::wstring FormateazaTimpRamas(std::int64_t secunde, std::int32_t limba);

// UTF-8 from the launcher's record and the server's documents, as UTF-16 for drawing; invalid
// sequences become U+FFFD.
std::wstring DinUtf8(const std::string& text);
