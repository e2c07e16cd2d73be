#include "app/windowed_runner.h"

#include <cstdio>

namespace vantrel {

int RunWindowed(const AppOptions& /*options*/) {
  std::fprintf(stderr, "vantrel: no window could be opened here; run with --headless (see --help).\n");
  return 2;
}

}  // namespace vantrel
