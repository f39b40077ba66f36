#pragma once
// The launcher replacing itself: a new executable is fetched beside it during a run and
// swapped in at the next start; and the elevated restart after a permission failure.
#include <string>

#include "transport/IHttp.h"
#include "sincronizare/Manifest.h"

// Compares caleLansator with the manifest's "Lansator.exe" entry and, when they differ, makes
// sure dosar\Lansator.exe.new holds that launcher (stage 5 meanwhile): it is downloaded into
// a side file, checked for size and digest, its digest recorded in dosar\Lansator.exe.new
// + kSufixDigest, and only then renamed. Never fails visibly.
void VerificaSiPregatesteAutoactualizareLansator(const lansator::Manifest& manifest, lansator::IHttp& http,
                                                 const std::string& dosar);
inline constexpr const char* kSufixDigest = ".sha256";

// At start-up. A waiting Lansator.exe.new whose digest is the recorded one is started with this
// command line and the process ends; the new launcher then takes caleModul's name with one
// rename (the old one keeps it until then; a read-only attribute is cleared for it and set on
// the new file) and goes on. A .new that fails the check, or cannot start, is deleted. Returns
// false when start-up should go on in this process.
bool AplicaLansatorNou(const std::wstring& caleModul);

// Why the launcher at cale could not be replaced, the rename having failed with eroare: its
// read-only attribute, another program holding it open, or a refusal of the system (rights).
std::string MotivRefuzMutare(const std::wstring& cale, unsigned long eroare);

// The rename of the new launcher over the old name (MoveFileExW, replacing, written through);
// false with GetLastError set. Process-wide so that a test helper can put in its place one that
// refuses a read-only target as Windows does (Wine replaces it).
using FunctieMutareLansator = bool (*)(const std::wstring& din, const std::wstring& in);
extern FunctieMutareLansator mutareLansator;

bool ProcesElevat();

// Restarts this program with administrator rights and ends the process with
// codIesireRelansare; returns only when no elevated process was started.
void RelanseazaElevat();
// 0 for the launcher; the console front end sets its own code, so that its caller can tell a
// run handed over to an elevated copy from a finished one.
extern int codIesireRelansare;

// The command line without its first token (the program path), leading spaces removed.
std::wstring ArgumenteFaraProgram(const std::wstring& linieComanda);
