#include "app/replay_game.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>
#include <system_error>

#include "app/frame_loop.h"
#include "app/play_script.h"
#include "app/pointer_feed.h"
#include "game/game_controller.h"
#include "game/level.h"
#include "base/section_settings.h"
#include "platform/content/template_data.h"
#include "platform/content/template_library.h"
#include "platform/content/template_lookup.h"
#include "platform/core/game_object.h"
#include "platform/render/render_system.h"
#include "linking/linked_point.h"
#include "linking/rope_controller.h"

namespace vantrel {

namespace fs = std::filesystem;

namespace {

// The start picture is taken this long before the first action.
constexpr double kStartShotLead = 0.1;
// The won picture: after the level shows its won face, before the popup covers it (1.5 s).
constexpr double kWinShotDelay = 1.2;

AttemptResult Broken(std::string problem) {
  AttemptResult r;
  r.outcome = AttemptResult::Outcome::Broken;
  r.problem = std::move(problem);
  return r;
}

}  // namespace

std::string LevelName(int level) { return "Level_" + std::to_string(level); }

// Where the installs' folders go: TMPDIR when it is set, else the memory file system when there
// is one (each install creates, fills and removes a folder: on a disk that is inode work and
// journal writes for every replay), else the system's temporary folder.
fs::path ScratchRoot() {
  const char* tmpdir = std::getenv("TMPDIR");
  if ((tmpdir == nullptr || *tmpdir == '\0') && access("/dev/shm", W_OK | X_OK) == 0) {
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec)) return "/dev/shm";
  }
  std::error_code ec;
  fs::path root = fs::temp_directory_path(ec);
  return ec ? fs::path("/tmp") : root;
}

// A fresh, empty data folder for one install, removed again when the next one replaces it.
class ReplayGame::Scratch {
 public:
  Scratch() {
    static const fs::path root = ScratchRoot();
    std::string pattern = (root / "vantrel-verify-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

ReplayGame::ReplayGame(ReplaySettings settings) : settings_(std::move(settings)) {}

ReplayGame::~ReplayGame() {
  app_.reset();  // the install goes before its folder
  data_.reset();
}

void ReplayGame::MakeApp(int level, const std::string& dataDir) {
  AppOptions options;
  options.headless = true;
  options.level = level;
  options.dataDir = dataDir;
  options.contentDir = settings_.contentDir;
  options.width = settings_.width;
  options.height = settings_.height;
  options.seed = settings_.seed;
  options.memoryStore = settings_.memoryStore;
  app_ = std::make_unique<GameApp>(options);
  // Every template but the levels' stays parsed for the installs to come (the screens' prefabs,
  // the cross-promotion's, the list cells), also those a level load would release in the very
  // frame that loaded them. A level's template is held by whoever replays it, so a worker does
  // not pile up levels.
  const std::string levels =
      app_->library().ResourceFile("Levels/" + LevelName(1)).parent_path().generic_string() + "/";
  app_->library().SetKeepRule([levels](const std::string& file) { return file.rfind(levels, 0) != 0; });
}

bool ReplayGame::Start(int level, bool pictures, std::string& problem) {
  auto data = std::make_unique<Scratch>();
  if (data->path().empty()) {
    problem = "no scratch folder for its saved progress";
    return false;
  }
  if (!app_) {
    MakeApp(level, data->path().string());
  } else {
    app_->SetStartLevel(level);
    app_->Reinstall(data->path().string());
  }
  data_ = std::move(data);  // the previous install's folder goes now that nothing uses it
  level_ = level;
  if (settings_.tapToDraw) SectionSettings::SetTapToDraw(true);
  app_->SetUpHeadlessDrawing(pictures);
  if (!app_->LoadMainScene()) {
    problem = "the main scene did not load";
    return false;
  }
  GameController* controller = GameController::instance.Get();
  if (controller == nullptr || !controller->currentLevel || controller->currentLevelID != level) {
    problem = "the level did not load (see the log)";
    return false;
  }
  return true;
}

void ReplayGame::WarmUp(int level) {
  std::string problem;
  Start(level, false, problem);  // a level that does not load is reported by its own job
  if (app_) app_->DropInstall();
  data_.reset();
}

Level* ReplayGame::level() const {
  GameController* controller = GameController::instance.Get();
  return controller != nullptr ? controller->currentLevel.Get() : nullptr;
}

std::shared_ptr<const vt::Template> ReplayGame::levelTemplate(int level) {
  if (!app_) {
    // The game is made with a throw-away install, dropped at once; the first Start installs
    // afresh.
    Scratch data;
    if (data.path().empty()) return nullptr;
    MakeApp(level, data.path().string());
    app_->DropInstall();
  }
  return app_->library().Load("Levels/" + LevelName(level));
}

ScriptPlayer::PointResolver LevelPointResolver(GameApp& app) {
  // Ids are matched to objects once per level instance, at the first lookup (before the first
  // action has moved anything): a point that the rope later re-parents, or that a press drops
  // into the level, is still found where it is now, by identity rather than by its place in the
  // tree.
  struct Known {
    vt::Ref<Level> level;
    std::map<std::string, vt::Ref<vt::GameObject>, std::less<>> objects;
  };
  auto known = std::make_shared<Known>();
  return [&app, known](const std::string& ref) -> std::optional<vt::Vec2> {
    GameController* controller = GameController::instance.Get();
    Level* current = controller != nullptr ? controller->currentLevel.Get() : nullptr;
    if (current == nullptr) return std::nullopt;
    if (known->level.Get() != current) {
      known->level = current;
      known->objects.clear();
      std::shared_ptr<const vt::Template> tmpl =
          app.library().Load("Levels/" + LevelName(controller->currentLevelID));
      if (tmpl != nullptr && !tmpl->scopes.empty()) {
        for (const auto& [id, node] : tmpl->scopes.front().ids) {
          known->objects[id] = vt::FindTemplateObject(*tmpl, current->gameObject(), id);
        }
      }
    }
    std::string_view id = ref;
    if (!id.empty() && id.front() == '#') id.remove_prefix(1);
    auto it = known->objects.find(id);
    vt::GameObject* object = it != known->objects.end() ? it->second.Get() : nullptr;
    if (object == nullptr) return std::nullopt;
    return object->transform().position().xy();
  };
}

ScriptPlayer::PointResolver ReplayGame::PointResolver() { return LevelPointResolver(*app_); }

AttemptResult ReplayGame::Replay(int level, const nlohmann::json& actions, const std::string& label,
                                 const ReplayShots& shots) {
  std::optional<PlayScript> script = ParsePlayScript(actions.dump(), label);
  if (!script) return Broken("its actions are not a valid play script (see the line above)");
  std::string problem;
  if (!Start(level, !shots.start.empty() || !shots.win.empty(), problem)) {
    AttemptResult r = Broken(problem);
    r.notStarted = true;
    return r;
  }

  vt::Scene& scene = app_->scene();
  auto& render = vt::RenderSystem::Of(scene);
  GameController* controller = GameController::instance.Get();
  PointerFeed feed(scene);
  ScriptPlayer player(scene, feed, std::move(*script));
  player.SetPointResolver(PointResolver());
  if (!shots.start.empty()) player.AddScreenshot(std::max(0.5, player.firstActionTime() - kStartShotLead), shots.start);
  FrameLoop loop(scene, player);
  const double startedAt = loop.time();

  const double giveUp = player.latestEndTime() + settings_.graceSeconds;
  AttemptResult result;
  double decidedAt = -1.0;
  // The level may be replaced (a next or replay button in the script); judge the one played.
  vt::Ref<Level> played = controller->currentLevel;
  while (loop.time() < giveUp) {
    if (decidedAt >= 0.0 && loop.NextFrameTime() >= decidedAt + kWinShotDelay) {
      render.CaptureNextFrame(shots.win);
      loop.Step();
      break;
    }
    loop.Step();
    if (decidedAt >= 0.0) continue;
    Level* current = played.Get();
    if (current == nullptr) {
      played_ += loop.time() - startedAt;
      return Broken("the level vanished before it was decided");
    }
    if (current->isWin || current->isLose) {
      decidedAt = loop.time();
      result.outcome = current->isWin ? AttemptResult::Outcome::Won : AttemptResult::Outcome::Lost;
      result.seconds = decidedAt;
      // Keep running only for the won picture.
      if (shots.win.empty() || result.outcome != AttemptResult::Outcome::Won) break;
    }
  }
  if (decidedAt < 0.0) result.seconds = loop.time();
  played_ += loop.time() - startedAt;
  if (Level* current = played.Get()) {
    if (RopeController* rope = current->ropeController.Get(); rope != nullptr && rope->endLinkedPoint) {
      LinkedPoint* a = rope->startLinkedPoint.Get();
      LinkedPoint* b = rope->endLinkedPoint.Get();
      result.linked = (a != nullptr ? a->gameObject().name() : std::string("?")) + "-" + b->gameObject().name();
      result.linkedWinningPair = rope->correctPairing;
    }
  }
  return result;
}

}  // namespace vantrel
