#include "app/stop_signal.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace vantrel {

namespace {

// Written only by the handler; a lock-free atomic type is the one thing a handler may touch.
volatile std::sig_atomic_t gStopSignal = 0;

void NoteSignal(int signal) { gStopSignal = signal; }

}  // namespace

void InstallStopSignals() {
  struct sigaction action{};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int StopSignal() { return static_cast<int>(gStopSignal); }

void RaiseStopSignal(int signal) {
  struct sigaction action{};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  raise(signal);
  _exit(128 + signal);  // only if the signal was blocked
}

}  // namespace vantrel
