// Fuzz target: window.json, the remembered window size read at every windowed start.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "app/window_size.h"
#include "platform/core/log.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path file = [] {
    vt::Log::SetEcho(vt::Log::Echo::Silent);
    std::error_code probe;
    const fs::path base = fs::is_directory("/dev/shm", probe) ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("vantrel-fuzz-window-" + std::to_string(getpid()) + ".json");
  }();
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  int w = vantrel::kDefaultWidth;
  int h = vantrel::kDefaultHeight;
  vantrel::LoadWindowSize(file, w, h);
  // Whatever the file says, the size is the default or within the bounds.
  const bool isDefault = w == vantrel::kDefaultWidth && h == vantrel::kDefaultHeight;
  if (!isDefault && (w < vantrel::kMinWindowWidth || h < vantrel::kMinWindowHeight || w > vantrel::kMaxWindowSide ||
                     h > vantrel::kMaxWindowSide)) {
    std::abort();
  }
  return 0;
}
