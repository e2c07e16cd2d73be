// Command-line settings of the vantrel executable.
#pragma once

#include <cstdint>
#include <string>

namespace vantrel {

struct AppOptions {
  bool headless = false;
  double seconds = 5.0;      // game seconds to run headless
  std::string dataDir;       // empty: the platform's user data folder
  bool log = false;          // echo every debug line to stdout
  uint64_t seed = 1;
  std::string contentDir = VANTREL_CONTENT_DIR;
};

}  // namespace vantrel
