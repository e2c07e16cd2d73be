#include "app/headless_runner.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/frame_loop.h"
#include "app/game_app.h"
#include "app/play_script.h"
#include "app/pointer_feed.h"
#include "app/script_player.h"
#include "app/state_hash.h"
#include "app/replay_game.h"
#include "game/game_state.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "screens/game_play.h"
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
  const RateController* rate = RateController::instance.Get();
  const RatePopup* popup = rate != nullptr ? rate->ratePopup.Get() : nullptr;
  j["ratePopup"] = up(popup) && popup->container && popup->container->activeInHierarchy() &&
                   popup->container->transform().localScale().x > 0.5f;
  return j;
}

void DumpState(GameApp& app) {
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
  std::string text = j.dump();
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace

int RunHeadless(const AppOptions& options) {
  if (options.log) vt::Log::SetEcho(vt::Log::Echo::Verbose);
  // A headless run has no listener: sound is mixed into the silent driver (unless the caller
  // picked a driver), so no sound device is opened or complained about.
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  std::optional<PlayScript> script;
  if (!options.script.empty()) {
    script = LoadPlayScript(options.script);
    if (!script) return 2;  // the loader named the file and the action
  }

  GameApp app(options);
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
  FrameLoop loop(app.scene(), player);
  auto frames = static_cast<long>(std::ceil(seconds / FrameLoop::kFrame - 1e-6));
  const long tailFrames = static_cast<long>(std::ceil(1.0 / FrameLoop::kFrame - 1e-6));
  long finishedAt = -1;
  for (long i = 0; i < frames; ++i) {
    loop.Step();
    if (untilScriptEnds && finishedAt < 0 && player.finished()) finishedAt = i;
    if (finishedAt >= 0 && i - finishedAt >= tailFrames) break;
  }
  if (options.dumpState) DumpState(app);
  return 0;
}

}  // namespace vantrel
