#pragma once
// The launcher's one run control: the window's pause button, closing the window and the
// console's Ctrl+C set it; the worker, its client, the hashing threads and the status poller
// check it.
#include "comun/ControlRulare.h"

// Global because a console control handler reaches the process only through globals; it
// lives until every thread that checks it has been joined.
extern lansator::ControlRulare controlRulare;
