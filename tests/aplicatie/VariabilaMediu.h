#pragma once
// An environment variable of the test process (inherited by the children it starts) set for a
// scope, and restored when the scope ends.
#include <windows.h>

#include <string>

namespace lansator::teste {

class VariabilaMediu {
public:
    VariabilaMediu(const wchar_t* nume, const std::wstring& valoare) : nume_(nume) {
        std::wstring vechi(32767, L'\0');
        const DWORD lungime = GetEnvironmentVariableW(nume, vechi.data(), static_cast<DWORD>(vechi.size()));
        exista_ = lungime > 0;
        vechi_ = vechi.substr(0, lungime);
        SetEnvironmentVariableW(nume, valoare.c_str());
    }
    ~VariabilaMediu() { SetEnvironmentVariableW(nume_, exista_ ? vechi_.c_str() : nullptr); }
    VariabilaMediu(const VariabilaMediu&) = delete;
    VariabilaMediu& operator=(const VariabilaMediu&) = delete;

private:
    const wchar_t* nume_;
    std::wstring vechi_;
    bool exista_ = false;
};

}  // namespace lansator::teste
