#pragma once
// The launcher replacing itself at start-up with the new executable a run fetched beside it
// (rulare/LansatorNou); and the elevated restart after a permission failure.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "aplicatie/ConfigurareRulare.h"

// At start-up. A waiting Lansator.exe.new whose digest is the recorded one is started with this
// command line, and true tells the caller to end the process; the new launcher then takes
// caleModul's name with one rename (the old one keeps it until then; a read-only attribute is
// cleared for it and set on the new file) and goes on. A .new that fails the check, or cannot
// start, is deleted. False when start-up should go on here. configurare: the keys the kept
// manifest must be signed by, and the update host whose serials it must not be older than.
bool AplicaLansatorNou(const std::wstring& caleModul, const ConfigurareRulare& configurare);

// Why the launcher at cale could not be replaced, the rename having failed with eroare: its
// read-only attribute, another program holding it open, or a refusal of the system (rights).
std::string MotivRefuzMutare(const std::wstring& cale, unsigned long eroare);

// The rename of the new launcher over the old name (MoveFileExW, replacing, written through);
// false with GetLastError set. Process-wide so that a test helper can put in its place one that
// refuses a read-only target as Windows does (Wine replaces it).
using FunctieMutareLansator = bool (*)(const std::wstring& din, const std::wstring& in);
extern FunctieMutareLansator mutareLansator;

bool ProcesElevat();

// What start-up sets protectieElevata (Proces.h) from.
bool DrepturiPesteUtilizator();

enum class Elevare {
    Pornita,    // an elevated helper runs the run's file work; this program relays it
    Refuzata,   // the player declined, or it could not start; the lock was held throughout
    DejaElevat, // this process has the rights already; nothing to do
};

// How the elevated helper is started: ShellExecuteExW with "runas"; tests put their own here.
extern BOOL(WINAPI* executieElevata)(SHELLEXECUTEINFOW*);

// The command line without its first token (the program path), leading spaces removed.
std::wstring ArgumenteFaraProgram(const std::wstring& linieComanda);
