// ReplayGame: one game kept for many replays. It is set up once (type registry, parsed
// templates, settings) and starts every replay from a fresh install: a new store in a new
// temporary folder (kept in memory unless asked otherwise), a new scene with the main scene
// loaded, straight into the level. The verifier's workers, `vantrel lint` and `vantrel shot`
// play levels through it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "app/script_player.h"

namespace vt {
class GameObject;
struct Template;
}  // namespace vt

namespace vantrel {

class Level;

// How one replay ended.
struct AttemptResult {
  enum class Outcome { Won, Lost, Undecided, Broken };
  Outcome outcome = Outcome::Undecided;
  double seconds = 0.0;  // game seconds from the level's start to the outcome (or to giving up)
  std::string problem;   // for Broken: what was wrong with the attempt
  std::string linked;    // the pair the rope linked, "HookA-HookB" (empty when none was linked)
  bool linkedWinningPair = false;  // that pair is one of the level's winning pairs
  bool notStarted = false;  // Broken before any frame: the install or the level did not load
};

// Settings every replay of a game shares.
struct ReplaySettings {
  std::string contentDir = VANTREL_CONTENT_DIR;
  int width = 720;   // drawing size of screenshots, pixels
  int height = 1280;
  uint64_t seed = 1;
  // Game seconds an attempt may run after its last action before it counts as undecided.
  double graceSeconds = 8.0;
  bool tapToDraw = false;  // every install starts with tap-to-draw switched on
  // Every install's saved store lives in memory (a fresh store of the same table, no disk
  // syncs); false: a store file in the install's folder, as the game itself keeps it.
  bool memoryStore = true;
};

// Pictures a replay takes.
struct ReplayShots {
  std::string start;  // before the first action (and not before 0.5 s); empty: none
  std::string win;    // after the level shows its won face, before the popup covers it
};

class ReplayGame {
 public:
  explicit ReplayGame(ReplaySettings settings);
  ~ReplayGame();
  ReplayGame(const ReplayGame&) = delete;
  ReplayGame& operator=(const ReplayGame&) = delete;

  // A fresh install with `level` loaded and no frame played beyond the start-up ones; false
  // with `problem` set when the level does not load. `pictures`: a drawing device is made.
  bool Start(int level, bool pictures, std::string& problem);
  // Plays `actions` (a play script) on `level` from a fresh install until the level is decided
  // or the grace time after the last action is over.
  AttemptResult Replay(int level, const nlohmann::json& actions, const std::string& label, const ReplayShots& shots);
  // Pays the set-up ahead: one install of `level` is made and thrown away again (see
  // GameApp::DropInstall), leaving the parsed templates, sprite sizes and skeletons for the
  // installs to come and no service thread running. For a game copied into worker processes.
  void WarmUp(int level);

  // The game of the last Start or Replay (valid until the next one).
  GameApp& app() { return *app_; }
  // The level loaded by the last Start or Replay, its template and its root; null when none.
  Level* level() const;
  // The level's parsed template (null when it does not load: the loader has said why); needs no
  // install, so a level's data can be read before its first replay.
  std::shared_ptr<const vt::Template> levelTemplate(int level);
  // Finds "#id" points of the loaded level (see ScriptPlayer::SetPointResolver).
  ScriptPlayer::PointResolver PointResolver();
  // Game seconds played by every replay so far.
  double playedSeconds() const { return played_; }
  const ReplaySettings& settings() const { return settings_; }

 private:
  class Scratch;
  // Makes the game (its registry, library and settings) in `data` when there is none yet.
  void MakeApp(int level, const std::string& dataDir);

  ReplaySettings settings_;
  std::unique_ptr<Scratch> data_;  // the data folder of the current install
  std::unique_ptr<GameApp> app_;
  int level_ = 0;
  double played_ = 0.0;
};

// Finds "#id" points of the level that `app` is playing now (its template's ids).
ScriptPlayer::PointResolver LevelPointResolver(GameApp& app);

// The level's template file in the content folder.
std::string LevelName(int level);

}  // namespace vantrel
