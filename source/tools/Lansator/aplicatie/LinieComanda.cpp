/*
 * Turns the process's command line into OptiuniLansator in one left-to-right pass, with the scale
 * read by a small parser that does not depend on the locale's decimal separator.
 */
#include "aplicatie/LinieComanda.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>

#include "aplicatie/Scara.h"

float CitesteScara(const std::wstring& text) {
    std::size_t i = 0;
    double semn = 1.0;
    // The sign is consumed only when present. "1.25" then adds up as 1 + 2 * 0.1 + 5 * 0.01, while
    // "1,5" stops at the comma and gives 1.
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) semn = text[i++] == L'-' ? -1.0 : 1.0;
    double valoare = 0.0;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) valoare = valoare * 10.0 + (text[i] - L'0');
    if (i < text.size() && text[i] == L'.') {
        double pas = 0.1;
        for (++i; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i, pas /= 10.0) valoare += (text[i] - L'0') * pas;
    }
    return LimiteazaScara(static_cast<float>(semn * valoare));
}

OptiuniLansator CitesteOptiunile(const std::vector<std::wstring>& argumente) {
    OptiuniLansator optiuni;
    for (std::size_t i = 0; i < argumente.size(); ++i) {
        const std::wstring& cuvant = argumente[i];
        if (cuvant == L"--demo") {
            optiuni.demo = true;
            continue;
        }
        const bool cuValoare = cuvant == L"--captura" || cuvant == L"--limba" || cuvant == L"--scara";
        // A value option that is the last word has nothing to take and leaves its default.
        if (!cuValoare || i + 1 == argumente.size()) continue;
        const std::wstring& valoare = argumente[++i];
        if (cuvant == L"--captura") {
            optiuni.captura = valoare;
        } else if (cuvant == L"--limba") {
            // Letter case does not matter, and any value other than "en" selects Romanian; -1
            // remains only when the option is absent.
            optiuni.limba = CompareStringOrdinal(valoare.c_str(), -1, L"en", -1, TRUE) == CSTR_EQUAL ? 1 : 0;
        } else {
            optiuni.scara = CitesteScara(valoare);
        }
    }
    return optiuni;
}

std::vector<std::wstring> ArgumenteleProcesului() {
    int numar = 0;
    wchar_t** lista = CommandLineToArgvW(GetCommandLineW(), &numar);
    if (lista == nullptr) return {};
    // The min keeps the range valid even for an empty list. The strings are copied before
    // LocalFree releases the whole block.
    std::vector<std::wstring> argumente(lista + std::min(numar, 1), lista + numar);
    LocalFree(lista);
    return argumente;
}
