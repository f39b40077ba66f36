#include "aplicatie/Proces.h"

#include "aplicatie/ConfigurareRulare.h"
#include "aplicatie/StareComuna.h"

std::wstring dosarLansatorW;
std::string dosarJoc;
std::string dosarJocUtf8;
std::string caleLansator;
HWND fereastraPrincipala = nullptr;

namespace {
template <typename Text>
Text Parinte(const Text& cale, const typename Text::value_type* separatori) {
    const auto pozitie = cale.find_last_of(separatori);
    if (pozitie == Text::npos) return Text(1, '.');
    return cale.substr(0, pozitie);
}
}  // namespace

std::string DosarParinte(const std::string& cale) { return Parinte(cale, "\\/"); }
std::wstring DosarParinte(const std::wstring& cale) { return Parinte(cale, L"\\/"); }

std::string CaleModulAnsi() {
    char cale[MAX_PATH] = {};
    const DWORD lungime = GetModuleFileNameA(nullptr, cale, MAX_PATH);
    return std::string(cale, lungime < MAX_PATH ? lungime : MAX_PATH);
}

std::wstring CaleModulW() {
    wchar_t cale[MAX_PATH] = {};
    const DWORD lungime = GetModuleFileNameW(nullptr, cale, MAX_PATH);
    return std::wstring(cale, lungime < MAX_PATH ? lungime : MAX_PATH);
}

std::string Utf8DinW(const std::wstring& text) {
    if (text.empty()) return {};
    const int lungime = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                            nullptr, nullptr);
    std::string rezultat(static_cast<std::size_t>(lungime), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), rezultat.data(), lungime, nullptr,
                        nullptr);
    return rezultat;
}

void InitializeazaProces() {
    InitializeCriticalSection(&lacatStare);
    const std::wstring modul = CaleModulW();
    dosarLansatorW = DosarParinte(modul);
    caleLansator = Utf8DinW(modul);
    InitializeazaConfigurareRulare();
}

void StabilesteDosarJoc() {
    dosarJoc = DosarParinte(CaleModulAnsi());
    dosarJocUtf8 = Utf8DinW(dosarLansatorW);
    SetCurrentDirectoryA(dosarJoc.c_str());
}
