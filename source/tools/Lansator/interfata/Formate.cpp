/*
 * Turns byte counts, speeds and seconds into display text, keeping no state between calls. Size
 * thresholds pick the unit, and every number with a decimal goes through FormateazaZecimala, so
 * its separator follows limba. Some texts from TextInterfata serve as swprintf formats: their
 * placeholders must match, in type and order, the arguments passed here, in every language.
 */
#include "interfata/Formate.h"

#include <cwchar>

#include "transport/winhttp/Utf8InUtf16.h"
#include "prezentare/Texte.h"

namespace {

constexpr double OctetiMB = 1048576.0;
constexpr double OctetiGB = 1073741824.0;
// Thresholds are integers, compared exactly with byte counts; the doubles above are divisors that
// keep the fraction.
constexpr std::int64_t ZeceMB = 10485760;
constexpr std::int64_t UnGB = 1073741824;

}  // namespace

std::wstring FormateazaZecimala(double valoare, std::int32_t limba) {
    wchar_t tampon[32];
    std::swprintf(tampon, 32, L"%.1f", valoare);
    std::wstring rezultat = tampon;
    const std::size_t punct = rezultat.find(L'.');
    if (punct != std::wstring::npos) rezultat.replace(punct, 1, TextInterfata(TextSeparatorZecimal, limba));
    return rezultat;
}

std::wstring FormateazaDimensiuni(std::int64_t octetiFacuti, std::int64_t octetiTotal, std::int32_t limba) {
    // The total alone picks the unit, so both numbers share it: 1 MB done of 2 GB reads in GB.
    if (octetiTotal < ZeceMB) {
        return FormateazaZecimala(static_cast<double>(octetiFacuti) / OctetiMB, limba) + L" / " +
               FormateazaZecimala(static_cast<double>(octetiTotal) / OctetiMB, limba) + L" MB";
    }
    if (octetiTotal < UnGB) {
        // Done is truncated and total rounded half up, as the player sees them side by side.
        const long long facuti = octetiFacuti / 1048576;
        // 100139008 bytes are 95.5 MB, shown as 96 here but as 95 when they are the done part.
        const long long total = static_cast<long long>(static_cast<double>(octetiTotal) / OctetiMB + 0.5);
        wchar_t tampon[64];
        std::swprintf(tampon, 64, L"%lld / %lld MB", facuti, total);
        return tampon;
    }
    return FormateazaZecimala(static_cast<double>(octetiFacuti) / OctetiGB, limba) + L" / " +
           FormateazaZecimala(static_cast<double>(octetiTotal) / OctetiGB, limba) + L" GB";
}

std::wstring FormateazaInstalat(std::int64_t octeti, std::int32_t limba) {
    std::wstring marime;
    // Same thresholds and rounding as the total in FormateazaDimensiuni; change them together, or
    // one size would read differently in the two texts.
    if (octeti < ZeceMB)
        marime = FormateazaZecimala(static_cast<double>(octeti) / OctetiMB, limba) + L" MB";
    else if (octeti < UnGB)
        marime = std::to_wstring(static_cast<long long>(static_cast<double>(octeti) / OctetiMB + 0.5)) + L" MB";
    else
        marime = FormateazaZecimala(static_cast<double>(octeti) / OctetiGB, limba) + L" GB";
    wchar_t text[96];
    std::swprintf(text, 96, TextInterfata(TextInstalat, limba), marime.c_str());
    return text;
}

std::wstring FormateazaViteza(double octetiPeSecunda, std::int32_t limba) {
    return FormateazaZecimala(octetiPeSecunda / OctetiMB, limba) + L" MB/s";
}

std::wstring FormateazaTimpRamas(std::int64_t secunde, std::int32_t limba) {
    wchar_t tampon[64];
    if (secunde <= 59) {
        // A positive remainder never reads "0 s".
        std::swprintf(tampon, 64, TextInterfata(TextRamasSecunde, limba), static_cast<int>(secunde < 1 ? 1 : secunde));
    } else if (secunde <= 3599) {
        // Rounds to the nearest minute: 89 s gives 1, 90 s gives 2, 3599 s gives 60.
        std::swprintf(tampon, 64, TextInterfata(TextRamasMinute, limba), static_cast<int>((secunde + 30) / 60));
    } else {
        // Here leftover seconds are dropped: 7199 s gives 1 and 59.
        std::swprintf(tampon, 64, TextInterfata(TextRamasOreMinute, limba), static_cast<int>(secunde / 3600),
                      static_cast<int>((secunde % 3600) / 60));
    }
    return tampon;
}

std::wstring DinUtf8(const std::string& text) { return lansator::Utf8InUtf16(text); }
