#include "app/headless_runner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/frame_profile.h"
#include "app/frame_loop.h"
#include "app/game_app.h"
#include "app/play_script.h"
#include "app/pointer_feed.h"
#include "app/script_player.h"
#include "app/stop_signal.h"
#include "app/state_hash.h"
#include "app/replay_game.h"
#include "game/game_state.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/render_system.h"
#include "screens/game_play.h"
#include "screens/keyboard_shortcuts.h"
#include "screens/level_cell_view.h"
#include "screens/list_level.h"
#include "screens/lose_popup.h"
#include "screens/rate_controller.h"
#include "screens/rate_popup.h"
#include "screens/ui_controller.h"
#include "screens/win_popup.h"
#include "sound/sound_manager.h"

namespace vantrel {

namespace {

// Which screens are up: the main menu, the in-game bar, the popups and the level list.
nlohmann::json DescribeScreens() {
  nlohmann::json j = nlohmann::json::object();
  const UIController* ui = UIController::instance.Get();
  if (ui == nullptr) return j;
  auto up = [](const vt::Component* c) { return c != nullptr && c->gameObject().activeInHierarchy(); };
  j["menu"] = ui->menuObj && ui->menuObj->activeInHierarchy();
  j["gamePlay"] = up(ui->gamePlay.Get());
  j["hintButton"] = ui->hintObj && ui->hintObj->activeInHierarchy();
  j["winPopup"] = up(ui->winPopup.Get());
  j["losePopup"] = up(ui->losePopup.Get());
  j["levelList"] = ui->listLevel && ui->listLevel->showing;
  if (ui->listLevel && ui->listLevel->showing) {
    // The level cells on screen now, by level number: "passed", "current" or "locked".
    nlohmann::json cells = nlohmann::json::object();
    for (const LevelCellView* cell : ui->listLevel->gameObject().scene().FindObjectsOfType<LevelCellView>()) {
      if (!cell->gameObject().activeInHierarchy()) continue;
      const char* state = cell->state() == LevelCellView::State::Passed    ? "passed"
                          : cell->state() == LevelCellView::State::Current ? "current"
                          : cell->state() == LevelCellView::State::Locked  ? "locked"
                                                                           : nullptr;
      if (state != nullptr) cells[std::to_string(cell->ID)] = state;
    }
    j["levelCells"] = cells;
  }
  // The music playing now, by the name its clip was loaded by ("" when none plays).
  const SoundManager* sound = SoundManager::instance.Get();
  const vt::AudioSource* music = sound != nullptr ? sound->backgroundSound.Get() : nullptr;
  j["music"] = music != nullptr && music->clip && music->isPlaying() ? music->clip->name() : std::string();
  const KeyboardShortcuts* keys = ui->gameObject().GetComponent<KeyboardShortcuts>();
  j["quitPrompt"] = keys != nullptr && keys->quitPromptShown();
  j["quit"] = ui->scene().time().quitRequested;
  const RateController* rate = RateController::instance.Get();
  const RatePopup* popup = rate != nullptr ? rate->ratePopup.Get() : nullptr;
  j["ratePopup"] = up(popup) && popup->container && popup->container->activeInHierarchy() &&
                   popup->container->transform().localScale().x > 0.5f;
  return j;
}

}  // namespace

void DumpStateAtExit(GameApp& app) {
  nlohmann::json j = DescribeGameState(app.scene());
  j["screens"] = DescribeScreens();
  // Bodies and rope, bit for bit: equal hashes mean the runs simulated the same.
  StateHash hash = HashState(app.scene());
  j["stateHash"] = hash.hex();
  j["hashedBodies"] = hash.bodies;
  j["hashedRopePoints"] = hash.ropePoints;
  nlohmann::json stored = nlohmann::json::object();
  for (const auto& [key, value] : app.store().Entries()) stored[key] = value;
  j["store"] = stored;
  j["content"] = app.options().contentDir;  // the content folder this run played from
  // Stored keys and values are the player's bytes: text that is not UTF-8 is shown with U+FFFD
  // in its place rather than refused.
  std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  text += '\n';
  // Service callbacks log from their own threads whenever they finish, which under load can be
  // after the last frame: they are joined first, so no line of theirs follows the state.
  app.DropInstall();
  flockfile(stdout);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  funlockfile(stdout);
}

int RunHeadless(const AppOptions& options) {
  if (options.log) vt::Log::SetEcho(vt::Log::Echo::Verbose);
  InstallStopSignals();  // before SDL starts, so that SDL keeps its hands off them

  std::optional<PlayScript> script;
  if (!options.script.empty()) {
    script = LoadPlayScript(options.script);
    if (!script) return 2;  // the loader named the file and the action
  }

  std::optional<FrameProfile> profile;
  if (options.profile) profile.emplace();
  GameApp app(options);
  if (profile) {
    profile->EndPhase("app set-up");
    profile->Attach(app.scene(), options.level > 0 ? "first frame with the level" : "first frame");
  }
  // A script may hold screenshot actions.
  app.SetUpHeadlessDrawing(!options.screenshots.empty() || script.has_value());
  if (!app.LoadMainScene()) return 1;

  PointerFeed feed(app.scene());
  ScriptPlayer player(app.scene(), feed, script ? std::move(*script) : PlayScript{});
  player.SetPointResolver(LevelPointResolver(app));
  for (const auto& [t, file] : options.screenshots) player.AddScreenshot(t, file);

  // Without --seconds a run lasts until the script is over (its waits decide when), plus 1 s.
  const bool untilScriptEnds = options.seconds < 0.0 && (script || !options.screenshots.empty());
  double seconds = options.seconds;
  if (seconds < 0.0) seconds = untilScriptEnds ? player.latestEndTime() + 1.0 : 5.0;
  // Flags and script times are each bounded; their sum (waits add up) is bounded here.
  seconds = std::min(seconds, kMaxRunSeconds);
  vt::Scene& scene = app.scene();
  FrameLoop loop(scene, player);
  auto frames = static_cast<long>(std::ceil(seconds / FrameLoop::kFrame - 1e-6));
  const long tailFrames = static_cast<long>(std::ceil(1.0 / FrameLoop::kFrame - 1e-6));
  long finishedAt = -1;
  for (long i = 0; i < frames; ++i) {
    if (StopSignal() != 0) break;  // the caller ends the process by that signal
    loop.Step();
    if (scene.time().quitRequested) break;  // the game closed itself
    if (untilScriptEnds && finishedAt < 0 && player.finished()) finishedAt = i;
    if (finishedAt >= 0 && i - finishedAt >= tailFrames) break;
  }
  if (StopSignal() != 0) return 1;
  // A screenshot asked for and not written is a failed run, not a quiet one.
  int failed = 0;
  for (const std::string& file : player.pendingScreenshots()) {
    std::fprintf(stderr, "vantrel: screenshot %s was not taken: the run ended at %.2f s, before its time\n",
                 file.c_str(), scene.time().time);
    ++failed;
  }
  if (vt::RenderSystem::Of(scene).failedCaptures() > 0) {
    std::fprintf(stderr, "vantrel: %d screenshot(s) could not be written (see the error above)\n",
                 vt::RenderSystem::Of(scene).failedCaptures());
    ++failed;
  }
  if (options.dumpState) DumpStateAtExit(app);  // the scene is gone after it
  if (profile) profile->Print(stderr);
  return failed > 0 ? 1 : 0;
}

}  // namespace vantrel
