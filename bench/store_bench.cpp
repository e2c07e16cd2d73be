// How many durable writes per second the persistent store takes: each SetInt is one committed,
// synced transaction on a real file in the temp folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/store/key_value_store.h"

namespace {

// A fresh folder for one benchmark run, removed afterwards.
class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The same key over and over: the cost of the save path itself (a settings toggle).
void BM_SetIntSameKey(benchmark::State& state) {
  BenchDir dir;
  auto store = vt::KeyValueStore::Open(dir.path() / "store.db");
  int value = 0;
  for (auto _ : state) store->SetInt("CurrentLevelKey", ++value);
  state.SetItemsProcessed(state.iterations());
}
// Wall-clock rates: a write mostly waits for the disk, which CPU time does not see.
BENCHMARK(BM_SetIntSameKey)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A new key every time, so the table grows as a long session's would.
void BM_SetIntNewKeys(benchmark::State& state) {
  BenchDir dir;
  auto store = vt::KeyValueStore::Open(dir.path() / "store.db");
  int i = 0;
  for (auto _ : state) {
    ++i;
    store->SetInt("key" + std::to_string(i), i);  // the key text is noise next to the sync
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntNewKeys)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Reads for contrast: no sync, so these show what the disk costs the writes.
void BM_GetInt(benchmark::State& state) {
  BenchDir dir;
  auto store = vt::KeyValueStore::Open(dir.path() / "store.db");
  store->SetInt("CurrentLevelKey", 12);
  int sum = 0;
  for (auto _ : state) sum += store->GetInt("CurrentLevelKey", 0);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
