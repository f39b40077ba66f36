#pragma once
// The player's launcher (or console) side of the elevated helper (AjutorElevat.h): the prompt,
// and a thread that reads the helper's messages and publishes them the way a local run's
// reports are published. The launcher keeps its window, its lock and PLAY throughout.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "aplicatie/Autoactualizare.h"
#include "comun/Jurnal.h"
#include "platforma/ManerWindows.h"
#include "rulare/LucratorRulare.h"

// The started helper: its process and the pipe's read end.
struct AjutorPornit {
    ManerWindows proces;  // may be empty: the shell gave no handle
    ManerWindows citire;
    // Kept for the helper's whole life: it duplicates it once it runs. The helper's end is seen
    // on its process, not on the pipe.
    ManerWindows scriere;
};

// Starts this program as a helper through executieElevata, with argumente (the front end's own)
// before the helper's words. The folder's lock stays held here all along, the prompt included.
// Pornita with the helper in ajutor; Refuzata when the player declined or it could not start.
Elevare PornesteAjutorul(lansator::ModRulare mod, const std::wstring& argumente, AjutorPornit& ajutor);

class RelaAjutor {
public:
    // raport, jurnal and laSfarsit as for a LucratorRulare: laSfarsit is called once, on the
    // relay's thread, with the helper's result or with a failure when it ended without one or
    // sent what it may not.
    RelaAjutor(AjutorPornit ajutor, lansator::IRaportRulare& raport, lansator::IJurnal& jurnal,
               lansator::FunctieSfarsitRulare laSfarsit);
    // Stops the relay (the helper, finding its pipe closed, stops its run) and joins it.
    ~RelaAjutor();
    RelaAjutor(const RelaAjutor&) = delete;
    RelaAjutor& operator=(const RelaAjutor&) = delete;

    // Stops reading and waits up to limita for the thread; true once it is joined.
    bool Opreste(std::chrono::milliseconds limita);

private:
    void Citeste();
    bool Trateaza(const std::string& linie, bool& terminat);

    AjutorPornit ajutor_;
    lansator::IRaportRulare& raport_;
    lansator::IJurnal& jurnal_;
    lansator::FunctieSfarsitRulare laSfarsit_;
    std::atomic<bool> opreste_{false};
    std::atomic<bool> incheiat_{false};
    std::thread fir_;  // last: starts once everything it reads exists
};
