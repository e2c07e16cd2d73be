// vantrel: the game's executable. Windowed play, or --headless for tests, checks and screenshots.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>
#include <string>

#include "app/app_options.h"
#include "app/headless_runner.h"
#include "app/level_verifier.h"
#include "app/tool_commands.h"
#include "app/windowed_runner.h"

namespace {

// "2.5:shot.png" -> (2.5, "shot.png"); false when the text is not TIME:FILE.
bool ParseScreenshot(const std::string& text, std::pair<double, std::string>& out) {
  size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
  try {
    size_t used = 0;
    double t = std::stod(text.substr(0, colon), &used);
    if (used != colon || !(t >= 0.0)) return false;
    out = {t, text.substr(colon + 1)};
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  vantrel::AppOptions options;
  std::vector<std::string> shots;
  std::string size;
  std::vector<std::string> sets;
  CLI::App cli{"Vantrel: a rope-linking physics puzzle game"};
  cli.add_flag("--headless", options.headless, "run without a window (fixed 1/60 s frames, fixed seed)");
  cli.add_option("--seconds", options.seconds, "headless: game seconds to run (default 5, or the script's end + 1)")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--data-dir", options.dataDir, "folder for saved progress (default: the user data folder)");
  cli.add_flag("--log", options.log, "print every debug log line to stdout");
  cli.add_option("--seed", options.seed, "random seed");
  cli.add_option("--content", options.contentDir, "content folder")->check(CLI::ExistingDirectory);
  cli.add_option("--level", options.level, "start straight into level N")->check(CLI::Range(1, 100));
  cli.add_option("--script", options.script, "headless: play script (JSON, see README)")->check(CLI::ExistingFile);
  cli.add_option("--screenshot", shots, "headless: TIME:FILE.png, a screenshot at that game time (repeatable)");
  cli.add_flag("--dump-state", options.dumpState, "print one JSON object with the game's state at exit");
  cli.add_option("--size", size, "headless: drawing size WIDTHxHEIGHT in pixels (default 720x1280)");
  cli.add_option("--set", sets, "override a setting of content/settings.json: services.KEY=VALUE (repeatable)");

  vantrel::VerifyOptions verifyOptions;
  std::string levelRange;
  CLI::App* verify = cli.add_subcommand(
      "verify", "replay every level's solution and losing attempts headless; one line per level, exit 1 on a failure");
  verify->add_option("--levels", levelRange, "levels to check, A-B or N (default: every level file)");
  verify->add_option("--screenshots", verifyOptions.screenshotDir,
                     "folder to write Level_N_start.png and Level_N_win.png into");
  verify->add_option("--content", verifyOptions.contentDir, "content folder")->check(CLI::ExistingDirectory);
  verify->add_flag("--log", verifyOptions.log, "print every debug log line of the replays");
  verify->add_flag("--pairs", verifyOptions.pairs,
                   "link every ordered pair of linked points, straight and round each wrapped object; fail on a win "
                   "outside the level's winning pairs");
  verify->add_option("--jobs", verifyOptions.workers, "worker processes (default: one per core)");
  vantrel::ToolCommands tools;
  vantrel::AddToolCommands(cli, tools);
  CLI11_PARSE(cli, argc, argv);
  if (std::optional<int> code = vantrel::RunToolCommands(tools)) return *code;

  if (*verify) {
    if (!levelRange.empty()) {
      int a = 0;
      int b = 0;
      char dash = 0;
      char extra = 0;
      int n = std::sscanf(levelRange.c_str(), "%d%c%d%c", &a, &dash, &b, &extra);
      if (n == 1) b = a;
      if (!((n == 1) || (n == 3 && dash == '-')) || a < 1 || b < a || b > 100) {
        std::fprintf(stderr, "vantrel verify: --levels expects A-B or N within 1..100, got \"%s\"\n", levelRange.c_str());
        return 2;
      }
      verifyOptions.first = a;
      verifyOptions.last = b;
      verifyOptions.rangeGiven = true;
    }
    return vantrel::RunVerify(verifyOptions);
  }

  for (const std::string& s : sets) {
    size_t eq = s.find('=');
    if (eq == std::string::npos || eq == 0) {
      std::fprintf(stderr, "vantrel: --set expects KEY=VALUE, got \"%s\"\n", s.c_str());
      return 2;
    }
    options.overrides.emplace_back(s.substr(0, eq), s.substr(eq + 1));
  }

  for (const std::string& s : shots) {
    std::pair<double, std::string> shot;
    if (!ParseScreenshot(s, shot)) {
      std::fprintf(stderr, "vantrel: --screenshot expects TIME:FILE.png, got \"%s\"\n", s.c_str());
      return 2;
    }
    options.screenshots.push_back(shot);
  }
  if (!size.empty()) {
    int w = 0;
    int h = 0;
    char x = 0;
    if (std::sscanf(size.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 16 || h < 16 || w > 8192 || h > 8192) {
      std::fprintf(stderr, "vantrel: --size expects WIDTHxHEIGHT (16..8192), got \"%s\"\n", size.c_str());
      return 2;
    }
    options.width = w;
    options.height = h;
  }
  if (options.headless) return vantrel::RunHeadless(options);
  return vantrel::RunWindowed(options);
}
