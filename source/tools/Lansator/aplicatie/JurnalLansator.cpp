#include "aplicatie/JurnalLansator.h"

#include <windows.h>

#include <memory>

#include "ConfigurareLansator.h"
#include "platforma/JurnalFisier.h"
#include "aplicatie/Proces.h"

namespace {

// Created once by DeschideJurnalul and kept for the life of the process.
std::unique_ptr<JurnalFisier> jurnalProces;

using FunctieVersiune = LONG(WINAPI*)(OSVERSIONINFOW*);
using FunctieVersiuneWine = const char*(CDECL*)();

// ntdll is mapped into every Windows process, so its handle is borrowed without loading or
// freeing. A missing export comes back as null, which callers test before calling. The cast
// through void (*)() keeps GCC from warning about incompatible function types.
template <typename Functie>
Functie DinNtdll(const char* nume) {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr) return nullptr;
    return reinterpret_cast<Functie>(reinterpret_cast<void (*)()>(GetProcAddress(ntdll, nume)));
}

// GetVersionEx answers what the manifest lets it; RtlGetVersion gives the real version.
std::string VersiuneWindows() {
    std::string text = "Windows";
    OSVERSIONINFOW versiune = {};
    versiune.dwOSVersionInfoSize = sizeof(versiune);
    const auto citesteVersiunea = DinNtdll<FunctieVersiune>("RtlGetVersion");
    // RtlGetVersion returns 0 on success; otherwise the text goes on without numbers.
    if (citesteVersiunea != nullptr && citesteVersiunea(&versiune) == 0) {
        text += " " + std::to_string(versiune.dwMajorVersion) + "." + std::to_string(versiune.dwMinorVersion) + "." +
                std::to_string(versiune.dwBuildNumber);
    }
    BOOL wow64 = FALSE;
    // A 64-bit process proves a 64-bit Windows by itself; a 32-bit one has to ask whether it runs
    // under WOW64.
    const bool windows64 = sizeof(void*) == 8 || (IsWow64Process(GetCurrentProcess(), &wow64) && wow64);
    text += windows64 ? " pe 64 de biti" : " pe 32 de biti";
    if (const auto versiuneWine = DinNtdll<FunctieVersiuneWine>("wine_get_version")) {
        text += " (Wine " + std::string(versiuneWine()) + ")";
    }
    return text;
}

}  // namespace

lansator::IJurnal& Jurnal() {
    // The answer changes once the log is opened, so a reference taken earlier does not lead to the
    // file.
    if (jurnalProces) return *jurnalProces;
    return lansator::JurnalNul();
}

std::wstring CaleJurnalImplicita() {
    wchar_t dosar[MAX_PATH] = {};
    const DWORD lungime = GetEnvironmentVariableW(L"LOCALAPPDATA", dosar, MAX_PATH);
    // 0 means unset or empty; MAX_PATH or more is the size that would have been needed, with
    // nothing usable in the buffer.
    if (lungime == 0 || lungime >= MAX_PATH) return {};
    return std::wstring(dosar, lungime) + L"\\Tavorin2\\lansator.log";
}

void DeschideJurnalul(const std::wstring& dosarRezerva, const char* program) {
    // Not the user's own folder, which the user's programs could have led elsewhere. A link
    // planted as the log in the game folder is removed by JurnalFisier, never written through.
    if (protectieElevata) jurnalProces = std::make_unique<JurnalFisier>(dosarRezerva);
    const std::wstring implicita = CaleJurnalImplicita();
    if (!jurnalProces && !implicita.empty()) {
        const std::wstring dosar = DosarParinte(implicita);
        CreateDirectoryW(dosar.c_str(), nullptr);
        jurnalProces = std::make_unique<JurnalFisier>(dosar);
    }
    if (!jurnalProces || !jurnalProces->Scriibil()) {
        jurnalProces = std::make_unique<JurnalFisier>(dosarRezerva);
    }
    Jurnal().Scrie(std::string("pornire: ") + program + " " + lansator::kVersiuneLansator + ", proces de " +
                   (sizeof(void*) == 8 ? "64" : "32") + " de biti, " + VersiuneWindows());
    Jurnal().Scrie("dosarul jocului: " + Utf8DinW(dosarRezerva) + "; linia de comanda: " + Utf8DinW(GetCommandLineW()));
}
