// Ctrl-C and SIGTERM for headless runs: the frame loop asks StopSignal() once a frame and ends
// the run cleanly (the store closed), after which the caller re-raises the signal so the exit
// status is that of a process ended by it (what `timeout` and CI runners expect).
#pragma once

namespace vantrel {

// Installs handlers for SIGINT and SIGTERM that only note the signal. Call before SDL starts:
// SDL leaves a signal alone once it has a handler, and its own handlers queue a quit event that
// a headless run never reads.
void InstallStopSignals();

// The signal asked for (SIGINT or SIGTERM), or 0 while none came.
int StopSignal();

// Ends the process by `signal` with the default action (the run is over; nothing else to save).
[[noreturn]] void RaiseStopSignal(int signal);

}  // namespace vantrel
