// The outputs not yet finished, as an ending signal must see them: the
// temporary files this run created and the print jobs it started.  A signal
// handler cannot reach the objects that own them, so each registers here
// while it is open; this is the program's one table of its open outputs.
#pragma once

#include <sys/types.h>

namespace console {

// A place in the table; -1 when the table is full (the output then works
// all the same, only an ending signal leaves its temporary file behind).
using PendingSlot = int;

// Records a temporary file by its name (create it and record it with
// signals held, so that the handler sees it either recorded or not there),
// or a print job by its spooler's process.
PendingSlot holdTemporaryFile(const char* path);
PendingSlot holdPrintJob(pid_t spooler);
// The output finished (or abandoned by its owner): nothing left to undo.
void releasePending(PendingSlot slot);

// Undoes every output still open: a print job's spooler is stopped before
// it sees the end of its input, a temporary file is removed.  Safe in a
// signal handler: no allocation, no lock.
void abandonPendingOutputs();

// Runs `step` with every signal held back.
template <class Step>
auto withSignalsHeld(Step step);

}  // namespace console

#include <signal.h>

namespace console {

template <class Step>
auto withSignalsHeld(Step step) {
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &before);
    auto result = step();
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    return result;
}

}  // namespace console
