#include "app/level_verifier.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "app/play_script.h"
#include "app/pointer_feed.h"
#include "app/script_player.h"
#include "app/tap_script.h"
#include "game/game_controller.h"
#include "game/game_types.h"
#include "game/section_settings.h"
#include "game/level.h"
#include "platform/content/template_library.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/engine_types.h"
#include "platform/render/render_system.h"

namespace vantrel {

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;
// The start picture is taken this long before the first action (and never before 0.5 s, when
// the level has had a few frames to settle).
constexpr double kStartShotLead = 0.1;
// The won picture: after the level shows its won face, before the popup covers it (1.5 s).
constexpr double kWinShotDelay = 1.2;

std::string LevelName(int level) { return "Level_" + std::to_string(level); }

fs::path LevelFile(const VerifyOptions& options, int level) {
  return fs::path(options.contentDir) / "levels" / (LevelName(level) + ".json");
}

// A fresh, empty data folder for one replay, removed again when the replay ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "vantrel-verify-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

struct Shots {
  std::string start;  // empty: none
  std::string win;
};

AttemptResult Broken(std::string problem) {
  AttemptResult r;
  r.outcome = AttemptResult::Outcome::Broken;
  r.problem = std::move(problem);
  return r;
}

// Plays `actions` on level `level` from a fresh install and runs until the level is decided or
// the grace time after the last action is over.
AttemptResult Replay(int level, const nlohmann::json& actions, const std::string& label, const VerifyOptions& options,
                     const Shots& shots) {
  std::optional<PlayScript> script = ParsePlayScript(actions.dump(), label);
  if (!script) return Broken("its actions are not a valid play script (see the line above)");
  ScratchFolder data;
  if (data.path().empty()) return Broken("no scratch folder for its saved progress");

  AppOptions app;
  app.headless = true;
  app.level = level;
  app.dataDir = data.path().string();
  app.contentDir = options.contentDir;
  app.width = options.width;
  app.height = options.height;
  GameApp game(app);
  if (options.tap) SectionSettings::SetTapToDraw(true);
  game.SetUpHeadlessDrawing(!shots.start.empty() || !shots.win.empty());
  auto& render = vt::RenderSystem::Of(game.scene());
  if (!game.LoadMainScene()) return Broken("the main scene did not load");

  GameController* controller = GameController::instance.Get();
  if (controller == nullptr || !controller->currentLevel || controller->currentLevelID != level) {
    return Broken("the level did not load (see the log)");
  }
  PointerFeed feed(game.scene());
  ScriptPlayer player(game.scene(), feed, std::move(*script));
  if (!shots.start.empty()) {
    player.AddScreenshot(std::max(0.5, player.firstActionTime() - kStartShotLead), shots.start);
  }

  vt::Scene& scene = game.scene();
  const double giveUp = player.latestEndTime() + kVerifyGraceSeconds;
  AttemptResult result;
  double decidedAt = -1.0;
  while (scene.time().time < giveUp) {
    double next = scene.time().time + static_cast<double>(kFrame) * scene.time().timeScale;
    if (decidedAt >= 0.0 && !shots.win.empty() && next >= decidedAt + kWinShotDelay) {
      render.CaptureNextFrame(shots.win);
      scene.Frame(kFrame);
      break;
    }
    player.BeforeFrame(next);
    scene.Frame(kFrame);
    if (decidedAt >= 0.0) continue;
    // The level may be replaced (a next or replay button in the script); judge the one played.
    Level* current = controller->currentLevel.Get();
    if (current == nullptr) return Broken("the level vanished before it was decided");
    if (current->isWin || current->isLose) {
      decidedAt = scene.time().time;
      result.outcome = current->isWin ? AttemptResult::Outcome::Won : AttemptResult::Outcome::Lost;
      result.seconds = decidedAt;
      // Keep running only for the won picture.
      if (shots.win.empty() || result.outcome != AttemptResult::Outcome::Won) break;
    }
  }
  if (decidedAt < 0.0) result.seconds = scene.time().time;
  return result;
}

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

// One level checked in a child process; its report line comes back through a pipe, its first
// byte saying whether the level passed.
struct LevelJob {
  LevelJob(int level, const VerifyOptions& options) : level(level) {
    int fds[2];
    if (pipe(fds) != 0) {
      RunHere(options);
      return;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    pid = fork();
    if (pid < 0) {
      close(fds[0]);
      close(fds[1]);
      RunHere(options);
      return;
    }
    if (pid == 0) {
      close(fds[0]);
      LevelReport report = VerifyLevel(level, options);
      std::string text(1, report.passed() ? '1' : '0');
      text += report.Line();
      size_t off = 0;
      while (off < text.size()) {
        ssize_t n = write(fds[1], text.data() + off, text.size() - off);
        if (n <= 0) break;
        off += static_cast<size_t>(n);
      }
      close(fds[1]);
      std::fflush(stderr);
      _exit(0);
    }
    close(fds[1]);
    readFd = fds[0];
  }
  LevelJob(LevelJob&& o) noexcept
      : level(o.level), pid(o.pid), readFd(o.readFd), done(o.done), passed(o.passed), line(std::move(o.line)) {
    o.pid = -1;
    o.readFd = -1;
  }
  LevelJob(const LevelJob&) = delete;
  LevelJob& operator=(const LevelJob&) = delete;
  LevelJob& operator=(LevelJob&&) = delete;
  ~LevelJob() {
    if (!done && pid > 0) Finish();
  }

  void RunHere(const VerifyOptions& options) {
    LevelReport report = VerifyLevel(level, options);
    passed = report.passed();
    line = report.Line();
    done = true;
  }
  // Waits for the child and takes its line.
  void Finish() {
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = read(readFd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    close(readFd);
    readFd = -1;
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    done = true;
    if (text.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      passed = false;
      line = LevelName(level);
      line += ": the check itself crashed";
      if (WIFSIGNALED(status)) {
        line += " (signal ";
        line += std::to_string(WTERMSIG(status));
        line += ")";
      }
      return;
    }
    passed = text[0] == '1';
    line = text.substr(1);
  }

  int level;
  pid_t pid = -1;
  int readFd = -1;
  bool done = false;
  bool passed = false;
  std::string line;
};

}  // namespace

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

LevelReport VerifyLevel(int level, const VerifyOptions& options) {
  LevelReport report;
  report.level = level;
  report.exists = fs::exists(LevelFile(options, level));
  if (!report.exists) return report;

  // The replay data lives beside the level in its template ("solution", "meta").
  nlohmann::json data;
  {
    vt::TypeRegistry registry;
    vt::RegisterEngineTypes(registry);
    RegisterGameTypes(registry);
    vt::TemplateLibrary library(options.contentDir, registry);
    std::shared_ptr<const vt::Template> tmpl = library.Load("Levels/" + LevelName(level));
    if (tmpl == nullptr) {
      report.problem = "its template does not load (see the line above)";
      return report;
    }
    data = tmpl->data;
  }
  auto solution = data.find("solution");
  if (solution == data.end() || !solution->is_array() || solution->empty()) {
    report.problem = "it has no \"solution\" list of actions";
    return report;
  }
  Shots shots;
  if (!options.screenshotDir.empty()) {
    fs::path dir(options.screenshotDir);
    shots.start = (dir / (LevelName(level) + "_start.png")).string();
    shots.win = (dir / (LevelName(level) + "_win.png")).string();
  }
  report.solution = Replay(level, options.tap ? TapScriptFromActions(*solution) : *solution,
                           LevelName(level) + " solution", options, shots);

  const nlohmann::json* attempts = nullptr;
  if (auto meta = data.find("meta"); meta != data.end() && meta->is_object()) {
    if (auto it = meta->find("losingAttempts"); it != meta->end()) attempts = &*it;
  }
  if (attempts != nullptr && attempts->is_array()) {
    for (size_t i = 0; i < attempts->size(); ++i) {
      report.losing.push_back(Replay(level, (*attempts)[i],
                                     LevelName(level) + " losing attempt " + std::to_string(i + 1), options, Shots{}));
    }
  } else if (attempts != nullptr) {
    report.losing.push_back(Broken("\"meta.losingAttempts\" is not a list of action lists"));
  }
  return report;
}

int RunVerify(const VerifyOptions& options) {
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
  int last = options.last;
  if (last == 0) {
    last = options.first - 1;
    for (int n = options.first; n <= SectionSettings::TotalLevel; ++n) {
      if (fs::exists(LevelFile(options, n))) last = n;
    }
  }
  std::vector<int> levels;
  for (int n = options.first; n <= last; ++n) {
    if (options.rangeGiven || fs::exists(LevelFile(options, n))) levels.push_back(n);
  }
  // Levels are independent runs: each is checked in a process of its own, several at a time,
  // and the lines are printed in level order.
  const size_t parallel = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<LevelJob> jobs;
  jobs.reserve(levels.size());
  bool allPassed = true;
  size_t printed = 0;
  // Waits for the oldest job still running and prints its line.
  auto printOldest = [&] {
    LevelJob& job = jobs[printed++];
    if (!job.done) job.Finish();
    std::printf("%s\n", job.line.c_str());
    std::fflush(stdout);
    allPassed = allPassed && job.passed;
  };
  for (int n : levels) {
    if (jobs.size() - printed >= parallel) printOldest();
    jobs.emplace_back(n, options);
  }
  while (printed < jobs.size()) printOldest();
  const size_t checked = jobs.size();
  if (checked == 0) {
    std::fprintf(stderr, "vantrel verify: no level files in %s/levels\n", options.contentDir.c_str());
    return 2;
  }
  return allPassed ? 0 : 1;
}

}  // namespace vantrel
