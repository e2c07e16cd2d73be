// Runs the vantrel executable with arguments and collects its exit code and output, for
// integration tests that drive the real game headless.
#pragma once

#include <string>
#include <vector>

namespace vt::test {

struct AppRun {
  int exitCode = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs VANTREL_BINARY with `args` (SDL's dummy drivers set); waits at most `timeoutSeconds`.
AppRun RunVantrel(const std::vector<std::string>& args, int timeoutSeconds = 120);

}  // namespace vt::test
