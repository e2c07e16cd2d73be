// Whole-process figures of the game's executable, each next to its yardstick where it has one:
// a headless start of a 0-second level run against a bare SDL program (run in turn, pair by
// pair), peak memory, a level screenshot, the win frame, and memory growth over every level
// played in one process. Counters carry the figures; scripts/bench.sh prints them as one table.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "game/game_controller.h"
#include "platform/core/log.h"

namespace {

namespace fs = std::filesystem;

struct ProcessRun {
  double wallMs = 0.0;
  double cpuMs = 0.0;
  double peakMb = 0.0;
  int status = -1;
  std::string err;  // what it wrote on stderr
};

// Runs `args` with stdout thrown away and stderr kept, timing it from fork to reaping.
ProcessRun Run(const std::vector<std::string>& args) {
  ProcessRun r;
  const fs::path errFile = fs::temp_directory_path() / ("vantrel-bench-err-" + std::to_string(getpid()));
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    std::FILE* out = std::freopen("/dev/null", "w", stdout);
    std::FILE* err = std::freopen(errFile.c_str(), "w", stderr);
    (void)out;
    (void)err;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::vector<char*> argv;
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  rusage usage{};
  int status = 0;
  wait4(pid, &status, 0, &usage);
  r.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  r.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
            (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  r.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  r.status = status;
  std::ifstream in(errFile);
  r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  fs::remove(errFile);
  return r;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A fresh, empty data folder.
std::string FreshFolder() {
  std::string pattern = (fs::temp_directory_path() / "vantrel-bench-XXXXXX").string();
  return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

// The number after `label` in the --profile line that begins with `row` ("frame", "drawing"):
// the row's max column.
double ProfileMax(const std::string& report, const std::string& row) {
  std::istringstream lines(report);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string tag, name;
    double p50 = 0, p99 = 0, max = 0;
    if (words >> tag >> name >> p50 >> p99 >> max && tag == "profile:" && name == row) return max;
  }
  return -1.0;
}

double ProfileP99(const std::string& report, const std::string& row) {
  std::istringstream lines(report);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string tag, name;
    double p50 = 0, p99 = 0;
    if (words >> tag >> name >> p50 >> p99 && tag == "profile:" && name == row) return p99;
  }
  return -1.0;
}

// A headless start to exit of level 1 run for 0 s, and the bare SDL start, in turn. The saved
// store is made by a first run that is not counted: a fresh install's first start also creates
// the store's table on disk, which depends on the disk more than on the game.
void BM_HeadlessStartOverBareSdl(benchmark::State& state) {
  std::vector<double> ours, bare, ratios, cpuRatios, peaks;
  const std::string data = FreshFolder();
  const std::vector<std::string> game{VANTREL_BINARY, "--headless", "--level", "1", "--seconds", "0", "--data-dir", data};
  Run(game);
  for (auto _ : state) {
    ProcessRun a = Run(game);
    ProcessRun b = Run({BARE_SDL_START_BINARY});
    if (a.status != 0 || b.status != 0) {
      fs::remove_all(data);
      state.SkipWithError("a run failed");
      return;
    }
    ours.push_back(a.wallMs);
    bare.push_back(b.wallMs);
    ratios.push_back(a.wallMs / b.wallMs);
    cpuRatios.push_back(a.cpuMs / std::max(b.cpuMs, 1.0));
    peaks.push_back(a.peakMb);
  }
  state.counters["ours_ms"] = Median(ours);
  state.counters["bare_ms"] = Median(bare);
  state.counters["ratio"] = Median(ratios);
  state.counters["cpu_ratio"] = Median(cpuRatios);  // steadier than wall on a busy machine
  state.counters["peak_mb"] = Median(peaks);
  fs::remove_all(data);
}
BENCHMARK(BM_HeadlessStartOverBareSdl)->Iterations(21)->Unit(benchmark::kMillisecond);

// The frame that draws and writes a screenshot of level 3 (720 x 1280, PNG), from --profile.
void BM_LevelScreenshot(benchmark::State& state) {
  std::vector<double> shot, peaks;
  const std::string png = (fs::temp_directory_path() / ("vantrel-bench-" + std::to_string(getpid()) + ".png")).string();
  for (auto _ : state) {
    const std::string data = FreshFolder();
    ProcessRun a = Run({VANTREL_BINARY, "--headless", "--level", "3", "--seconds", "1.5", "--screenshot", "1:" + png,
                        "--profile", "--data-dir", data});
    fs::remove_all(data);
    shot.push_back(ProfileMax(a.err, "drawing"));
    peaks.push_back(a.peakMb);
  }
  fs::remove(png);
  state.counters["shot_ms"] = Median(shot);
  state.counters["peak_mb"] = Median(peaks);
}
BENCHMARK(BM_LevelScreenshot)->Iterations(7)->Unit(benchmark::kMillisecond);

// Level 3 won by its solution: the slowest frame is the win (its saved keys included).
void BM_WinFrame(benchmark::State& state) {
  const fs::path script = fs::temp_directory_path() / ("vantrel-bench-" + std::to_string(getpid()) + ".json");
  std::ofstream(script) << R"([{"t": 1.0, "action": "drag", "points": [[-2.2, 2.4], [-0.6, 4.0], [0.6, 4.0], [2.2, 2.4]], "duration": 1.0}])";
  std::vector<double> worst, p99;
  for (auto _ : state) {
    const std::string data = FreshFolder();
    ProcessRun a = Run({VANTREL_BINARY, "--headless", "--level", "3", "--script", script.string(), "--seconds", "6",
                        "--profile", "--data-dir", data});
    fs::remove_all(data);
    worst.push_back(ProfileMax(a.err, "frame"));
    p99.push_back(ProfileP99(a.err, "frame"));
  }
  fs::remove(script);
  state.counters["win_frame_ms"] = Median(worst);
  state.counters["frame_p99_ms"] = Median(p99);
}
BENCHMARK(BM_WinFrame)->Iterations(7)->Unit(benchmark::kMillisecond);

long ResidentKb() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  in >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Every level there is, loaded and played for 3 s one after the other in one game: how much
// the resident memory grows from the first level on.
void BM_AllLevelsOneProcess(benchmark::State& state) {
  vt::Log::SetEcho(vt::Log::Echo::Silent);
  int last = 0;
  while (fs::exists(fs::path(VANTREL_CONTENT_DIR) / "levels" / ("Level_" + std::to_string(last + 1) + ".json"))) {
    ++last;
  }
  for (auto _ : state) {
    const std::string data = FreshFolder();
    vantrel::AppOptions options;
    options.headless = true;
    options.level = 1;
    options.dataDir = data;
    {
      vantrel::GameApp app(options);
      app.SetUpHeadlessDrawing(false);
      if (!app.LoadMainScene()) {
        state.SkipWithError("the main scene did not load");
        return;
      }
      auto play = [&app](int frames) {
        for (int i = 0; i < frames; ++i) app.scene().Frame(1.0f / 60.0f);
      };
      play(180);
      const long first = ResidentKb();
      for (int round = 0; round < 2; ++round) {
        for (int n = 1; n <= last; ++n) {
          if (vantrel::GameController* game = vantrel::GameController::instance.Get()) game->LoadLevel(n);
          play(180);
        }
      }
      state.counters["levels"] = last;
      state.counters["growth_mb"] = static_cast<double>(ResidentKb() - first) / 1024.0;
    }
    fs::remove_all(data);
  }
}
BENCHMARK(BM_AllLevelsOneProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
