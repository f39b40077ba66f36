#pragma once
// The launcher's command line: capture mode and its options.
#include <string>
#include <vector>

struct OptiuniLansator {
    std::wstring captura;  // empty: interactive mode
    bool demo = false;
    int limba = -1;        // 0 Romanian, 1 English, -1 the saved setting decides
    float scara = 1.0f;    // within 1..3
};

// Reads the arguments after the program path. Option words are exact; anything else is
// ignored; an option's value is the next argument, whatever it is; the last occurrence wins.
OptiuniLansator CitesteOptiunile(const std::vector<std::wstring>& argumente);

// The process's own arguments, split by the shell's rules, without the program path; empty
// when the split fails.
std::vector<std::wstring> ArgumenteleProcesului();

// The leading decimal number of text (a point as separator; 0 when there is none), clamped
// to 1..3.
float CitesteScara(const std::wstring& text);
