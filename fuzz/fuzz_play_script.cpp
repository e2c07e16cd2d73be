// Fuzz target: the play-script parser (headless runs and the level verifier's solutions).
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/play_script.h"
#include "platform/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    vt::Log::SetEcho(vt::Log::Echo::Silent);
    return true;
  }();
  (void)quiet;
  vantrel::ParsePlayScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
  return 0;
}
