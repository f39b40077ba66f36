#pragma once
// The launcher replacing itself: a new executable is fetched beside it during a run and
// swapped in at the next start; and the elevated restart after a permission failure.
#include <string>

#include "transport/IHttp.h"
#include "sincronizare/Manifest.h"

// Compares caleLansator with the manifest's "Lansator.exe" entry and, when they differ,
// downloads dosar\Lansator.exe.new (stage 5 meanwhile) and keeps it only with the manifest's
// digest. Never fails visibly.
void VerificaSiPregatesteAutoactualizareLansator(const lansator::Manifest& manifest, lansator::IHttp& http,
                                                 const std::string& dosar);

// Swaps a waiting Lansator.exe.new in for caleModul, starts it with this command line and
// ends the process. Returns false (and changes nothing) when there is nothing to swap or the
// swap fails.
bool AplicaLansatorNou(const std::string& caleModul);

bool ProcesElevat();

// Restarts this program with administrator rights and ends the process with
// codIesireRelansare; returns only when no elevated process was started.
void RelanseazaElevat();
// 0 for the launcher; the console front end sets its own code, so that its caller can tell a
// run handed over to an elevated copy from a finished one.
extern int codIesireRelansare;

// The command line without its first token (the program path), leading spaces removed.
std::string ArgumenteFaraProgram(const std::string& linieComanda);
