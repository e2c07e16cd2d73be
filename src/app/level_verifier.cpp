#include "app/level_verifier.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/tap_script.h"
#include "app/pair_check.h"
#include "app/worker_pool.h"
#include "base/section_settings.h"
#include "platform/content/template_library.h"
#include "platform/core/log.h"

namespace vantrel {

namespace {

namespace fs = std::filesystem;

const char* OutcomeWord(AttemptResult::Outcome o) {
  switch (o) {
    case AttemptResult::Outcome::Won: return "won";
    case AttemptResult::Outcome::Lost: return "lost";
    case AttemptResult::Outcome::Undecided: return "undecided";
    case AttemptResult::Outcome::Broken: return "broken";
  }
  return "?";
}

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", s);
  return text;
}

std::string Describe(const AttemptResult& r) {
  if (r.outcome == AttemptResult::Outcome::Broken) return "broken: " + r.problem;
  if (r.outcome == AttemptResult::Outcome::Undecided) return "undecided after " + Seconds(r.seconds);
  return std::string(OutcomeWord(r.outcome)) + " in " + Seconds(r.seconds);
}

}  // namespace

std::string LevelFile(const std::string& contentDir, int level) {
  return (fs::path(contentDir) / "levels" / (LevelName(level) + ".json")).string();
}

std::vector<int> LevelsToCheck(const std::string& contentDir, int first, int last, bool rangeGiven) {
  if (last == 0) {
    last = first - 1;
    for (int n = first; n <= SectionSettings::TotalLevel; ++n) {
      if (fs::exists(LevelFile(contentDir, n))) last = n;
    }
  }
  std::vector<int> levels;
  for (int n = first; n <= last; ++n) {
    if (rangeGiven || fs::exists(LevelFile(contentDir, n))) levels.push_back(n);
  }
  return levels;
}

ReplaySettings VerifyOptions::Replays() const {
  ReplaySettings s;
  s.contentDir = contentDir;
  s.width = width;
  s.height = height;
  s.tapToDraw = tap;
  return s;
}

bool LevelReport::passed() const {
  if (!exists || !problem.empty() || solution.outcome != AttemptResult::Outcome::Won || losing.empty()) return false;
  for (const AttemptResult& r : losing) {
    if (r.outcome != AttemptResult::Outcome::Lost) return false;
  }
  return true;
}

std::string LevelReport::Line() const {
  std::string line = LevelName(level) + ": ";
  if (!exists) return line + "no level file";
  if (!problem.empty()) return line + problem;
  line += "solution " + Describe(solution) + "; ";
  size_t lost = 0;
  for (const AttemptResult& r : losing) lost += r.outcome == AttemptResult::Outcome::Lost ? 1 : 0;
  line += std::to_string(lost) + "/" + std::to_string(losing.size()) + " losing attempts lost";
  if (losing.empty()) line += " (the level lists none)";
  for (size_t i = 0; i < losing.size(); ++i) {
    if (losing[i].outcome != AttemptResult::Outcome::Lost) {
      line += "; losing attempt " + std::to_string(i + 1) + " " + Describe(losing[i]);
    }
  }
  return line;
}

LevelReport VerifyLevel(ReplayGame& game, int level, const VerifyOptions& options) {
  LevelReport report;
  report.level = level;
  report.exists = fs::exists(LevelFile(options.contentDir, level));
  if (!report.exists) return report;
  const double playedBefore = game.playedSeconds();

  // The replay data lives beside the level in its template ("solution", "meta"). It is read
  // from the parsed template: no install is made before the first replay.
  std::shared_ptr<const vt::Template> tmpl = game.levelTemplate(level);
  if (tmpl == nullptr) {
    // The level does not even parse: the loader has said where.
    report.problem = "its template does not load (see the line above)";
    return report;
  }
  const nlohmann::json& data = tmpl->data;
  auto solution = data.find("solution");
  if (solution == data.end() || !solution->is_array() || solution->empty()) {
    report.problem = "it has no \"solution\" list of actions";
    return report;
  }
  ReplayShots shots;
  if (!options.screenshotDir.empty()) {
    fs::path dir(options.screenshotDir);
    shots.start = (dir / (LevelName(level) + "_start.png")).string();
    shots.win = (dir / (LevelName(level) + "_win.png")).string();
  }
  report.solution = game.Replay(level, options.tap ? TapScriptFromActions(*solution) : *solution,
                                LevelName(level) + " solution", shots);
  if (report.solution.notStarted) {
    // The level parses but cannot be played (it did not build): one problem for the level.
    report.problem = report.solution.problem;
    report.solution = AttemptResult{};
    report.playSeconds = game.playedSeconds() - playedBefore;
    return report;
  }

  const nlohmann::json* attempts = nullptr;
  if (auto meta = data.find("meta"); meta != data.end() && meta->is_object()) {
    if (auto it = meta->find("losingAttempts"); it != meta->end()) attempts = &*it;
  }
  if (attempts != nullptr && attempts->is_array()) {
    for (size_t i = 0; i < attempts->size(); ++i) {
      report.losing.push_back(
          game.Replay(level, (*attempts)[i], LevelName(level) + " losing attempt " + std::to_string(i + 1), ReplayShots{}));
    }
  } else if (attempts != nullptr) {
    AttemptResult broken;
    broken.outcome = AttemptResult::Outcome::Broken;
    broken.problem = "\"meta.losingAttempts\" is not a list of action lists";
    report.losing.push_back(broken);
  }
  report.playSeconds = game.playedSeconds() - playedBefore;
  return report;
}

int RunVerify(const VerifyOptions& options) {
  const auto wallStart = std::chrono::steady_clock::now();
  const double cpuStart = CpuSeconds();
  // The game's own chatter is noise here; the report lines are the output.
  vt::Log::SetEcho(options.log ? vt::Log::Echo::Verbose : vt::Log::Echo::Console);
  // Nobody listens to a verification: no sound device is opened (unless one was asked for).
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!options.screenshotDir.empty()) {
    std::error_code ec;
    fs::create_directories(options.screenshotDir, ec);
    if (ec) {
      std::fprintf(stderr, "vantrel verify: cannot create %s: %s\n", options.screenshotDir.c_str(), ec.message().c_str());
      return 2;
    }
  }
  std::vector<int> levels = LevelsToCheck(options.contentDir, options.first, options.last, options.rangeGiven);
  if (levels.empty()) {
    std::fprintf(stderr, "vantrel verify: no level files in %s/levels\n", options.contentDir.c_str());
    return 2;
  }

  // Each worker keeps one game for all the levels it takes; every attempt in it starts from a
  // fresh install. With several workers the game's set-up (the parsed main scene and prefabs,
  // sprite sizes, skeletons) is paid once, here, before the workers are forked from this process
  // with a copy of it; a job that must run here (no process to be had) gets a game of its own.
  // A worker takes the copy out of the slot, so its game is its own and is torn down (with its
  // last install's folder) when the worker ends.
  auto warmed = std::make_shared<std::shared_ptr<ReplayGame>>();
  const pid_t self = getpid();
  if (options.workers != 1 && levels.size() > 1) {
    *warmed = std::make_shared<ReplayGame>(options.Replays());
    (*warmed)->WarmUp(levels.front());
  }
  WorkerFactory makeWorker = [&options, warmed, self]() -> std::function<JobResult(int)> {
    std::shared_ptr<ReplayGame> game;
    if (getpid() != self) game = std::move(*warmed);
    if (game == nullptr) game = std::make_shared<ReplayGame>(options.Replays());
    return [game, &options](int level) {
      JobResult r;
      if (options.pairs) {
        PairReport report = CheckPairs(*game, level, options.contentDir);
        r.passed = report.passed();
        r.line = report.Line();
        r.playSeconds = report.playSeconds;
      } else {
        LevelReport report = VerifyLevel(*game, level, options);
        r.passed = report.passed();
        r.line = report.Line();
        r.playSeconds = report.playSeconds;
      }
      return r;
    };
  };
  auto crashLine = [](int level, int signal) {
    std::string line = LevelName(level) + ": the check itself crashed";
    if (signal != 0) line += " (signal " + std::to_string(signal) + ")";
    return line;
  };
  bool allPassed = true;
  double played = 0.0;
  RunJobs(levels, options.workers, makeWorker, crashLine, [&](int, const JobResult& r) {
    std::printf("%s\n", r.line.c_str());
    std::fflush(stdout);
    allPassed = allPassed && r.passed;
    played += r.playSeconds;
  });
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  std::printf("verified %zu level%s: %.1f s of play in %.2f s wall, %.2f s CPU\n", levels.size(),
              levels.size() == 1 ? "" : "s", played, wall, CpuSeconds() - cpuStart);
  return allPassed ? 0 : 1;
}

}  // namespace vantrel
