// Fuzz target: the store's open path on arbitrary file bytes. The input becomes vantrel.db in a
// fresh folder; the store opens it (checking, moving aside, falling back), is read, written and
// closed, and opened once more.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/core/log.h"
#include "platform/store/key_value_store.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path dir = [] {
    vt::Log::SetEcho(vt::Log::Echo::Silent);
    // Memory-backed when there is one: every commit is synced, and a disk makes that slow.
    std::error_code probe;
    const fs::path base = fs::is_directory("/dev/shm", probe) ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("vantrel-fuzz-store-" + std::to_string(getpid()));
  }();
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  const fs::path file = dir / "vantrel.db";
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  {
    auto store = vt::KeyValueStore::Open(file);
    for (const auto& [key, value] : store->Entries()) {
      store->GetInt(key, 0);
      store->GetString(key, "");
    }
    store->SetInt("BiggestPlayLevelKey", store->GetInt("BiggestPlayLevelKey", 1) + 1);
    store->SetString("fuzz", "x");
  }
  auto again = vt::KeyValueStore::Open(file);
  again->Entries();
  return 0;
}
