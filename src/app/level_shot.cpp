/*
 * Starts one level in a fresh game, steps its frames through a script player and leaves that
 * player to take each picture when its time comes. The actions come from a script file, from the
 * level's own "solution" or from an empty script, so all three cases share one loop. The game has
 * to start before the script is read, because the solution comes from the level template it
 * loaded.
 */
#include "app/level_shot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "app/frame_loop.h"
#include "app/play_script.h"
#include "app/pointer_feed.h"
#include "app/replay_game.h"
#include "platform/content/template_data.h"
#include "platform/core/log.h"

namespace vantrel {

int RunShot(const ShotOptions& options) {
  namespace fs = std::filesystem;
  vt::Log::SetEcho(options.log ? vt::Log::Echo::Verbose : vt::Log::Echo::Console);
  // The last argument 0 keeps a driver that is already set in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::error_code ec;
  fs::create_directories(options.outDir, ec);
  if (ec) {
    std::fprintf(stderr, "vantrel shot: cannot create %s: %s\n", options.outDir.c_str(), ec.message().c_str());
    return 2;
  }
  if (!options.script.empty() && options.solution) {
    std::fprintf(stderr, "vantrel shot: give --script or --solution, not both\n");
    return 2;
  }
  // In ascending order the paths are queued and printed by time, whatever order the caller gave:
  // 3, 1 yields the 1.00 picture first.
  std::vector<double> at = options.at.empty() ? std::vector<double>{1.0} : options.at;
  std::sort(at.begin(), at.end());

  ReplaySettings settings;
  settings.contentDir = options.contentDir;
  settings.width = options.width;
  settings.height = options.height;
  ReplayGame game(settings);
  std::string problem;
  if (!game.Start(options.level, true, problem)) {
    std::fprintf(stderr, "vantrel shot: %s: %s\n", LevelName(options.level).c_str(), problem.c_str());
    return 1;
  }
  // It starts as an empty script, not as an empty optional, so after the branches below an empty
  // optional can only mean that loading or parsing failed.
  std::optional<PlayScript> script = PlayScript{};
  if (!options.script.empty()) {
    script = LoadPlayScript(options.script);
  } else if (options.solution) {
    auto tmpl = game.levelTemplate(options.level);
    auto it = tmpl->data.find("solution");
    if (it == tmpl->data.end()) {
      std::fprintf(stderr, "vantrel shot: %s has no solution\n", LevelName(options.level).c_str());
      return 1;
    }
    script = ParsePlayScript(it->dump(), LevelName(options.level) + " solution");
  }
  if (!script) return 2;  // the loader named the file and the action

  vt::Scene& scene = game.app().scene();
  PointerFeed feed(scene);
  ScriptPlayer player(scene, feed, std::move(*script));
  player.SetPointResolver(game.PointResolver());
  std::vector<std::string> files;
  for (double t : at) {
    char name[64];
    std::snprintf(name, sizeof name, "%s_%.2f.png", LevelName(options.level).c_str(), t);
    files.push_back((fs::path(options.outDir) / name).string());
    // Times count from the level's load, which the start-up frames have already passed.
    player.AddScreenshot(t, files.back());
  }
  // The loop has no time limit of its own: it ends when the player has as many screenshots as
  // there are names in files, so each requested time must have its own entry there.
  FrameLoop loop(scene, player);
  while (player.screenshots().size() < files.size()) loop.Step();
  loop.Step();  // the frame that carries the last capture
  for (const std::string& f : files) std::printf("%s\n", f.c_str());
  return 0;
}

}  // namespace vantrel
