// vantrel: the game's executable. Windowed play, or --headless for tests, checks and screenshots.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "app/app_options.h"
#include "app/gear_command.h"
#include "app/content_location.h"
#include "app/headless_runner.h"
#include "app/level_verifier.h"
#include "app/stop_signal.h"
#include "app/tool_commands.h"
#include "app/windowed_runner.h"
#include "platform/content/resource_path.h"
#include "platform/library_versions.h"

namespace {

// Headless drawing size bounds, pixels per side.
constexpr int kMinSize = 16;
constexpr int kMaxSize = 8192;

// A game time in seconds: a finite decimal number within 0 ... kMaxRunSeconds, nothing after it.
bool ParseSeconds(std::string_view text, double& out) {
  // The number is parsed into a local, so out keeps its old value whenever the text is refused.
  double v = 0.0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character it can't use, so the end test is what refuses "5s" or
  // "2.5 ". It also accepts "inf" and "nan"; isfinite has to catch the latter, since a NaN
  // compares false with both bounds below and would pass them.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
  if (v < 0.0 || v > vantrel::kMaxRunSeconds) return false;
  out = v;
  return true;
}

// A whole number of pixels, all digits, within kMinSize ... kMaxSize.
bool ParseSide(std::string_view text, int& out) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // A number too big for an int comes back as an error in ec, so it is refused and never wraps
  // into the valid range.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || text[0] == '-') return false;
  if (v < kMinSize || v > kMaxSize) return false;
  out = v;
  return true;
}

// "2.5:shot.png" -> (2.5, "shot.png"); false when the text is not TIME:FILE.
bool ParseScreenshot(const std::string& text, std::pair<double, std::string>& out) {
  // The first colon divides the text, so the file name may hold more of them: "2.5:a:b.png" gives
  // 2.5 and "a:b.png". An empty time (":a.png") and an empty name ("2.5:") are both refused.
  size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
  double t = 0.0;
  if (!ParseSeconds(std::string_view(text).substr(0, colon), t)) return false;
  out = {t, text.substr(colon + 1)};
  return true;
}

// Every flag error is one line on stderr that names the flag, and a non-zero exit.
int FlagError(const std::string& line) {
  // The exit code is handed back so that main can print the line and leave in a single return
  // statement.
  std::fprintf(stderr, "vantrel: %s\n", line.c_str());
  return 2;
}

void PrintVersion() {
  std::printf("vantrel %s\n", VANTREL_VERSION);
  for (const auto& [name, version] : vt::LibraryVersions()) std::printf("  %s %s\n", name.c_str(), version.c_str());
}

// The content folder of this run: --content, the installed share/vantrel, or the build's source
// tree; empty (after one line saying where it looked) when there is none.
std::string ContentFolder(const std::string& flag, const char* argv0) {
  // When nothing is found, the tried places are joined with commas for the message and an empty
  // string goes back; callers must test for it and stop.
  vantrel::ContentLocation found = vantrel::FindContentFolder(flag, vantrel::RunningExecutable(argv0));
  if (!found.folder.empty()) return found.folder.string();
  std::string where;
  for (const auto& p : found.tried) where += (where.empty() ? "" : ", ") + p.string();
  std::fprintf(stderr, "vantrel: no content folder found (looked in %s); give one with --content DIR\n", where.c_str());
  return {};
}

}  // namespace

// Declares the flags, parses them, then takes the first path that applies: version, gear command,
// tool commands, verify, and last the game itself, headless or windowed. The content folder is
// looked up here only for verify and for the game, so --version works without one. Flags that need
// more than a CLI11 check are kept as text and parsed after that choice, which means a bad --size
// or --seconds is not reported when an earlier path is taken.
int main(int argc, char** argv) {
  vantrel::AppOptions options;
  std::vector<std::string> shots;
  std::string size;
  std::vector<std::string> sets;
  // Held as text so that ParseSeconds decides what is valid, and so that an empty string can stand
  // for a flag that was not given.
  std::string secondsText;
  std::string contentFlag;
  bool showVersion = false;
  CLI::App cli{"Vantrel: a rope-linking physics puzzle game"};
  cli.add_flag("--version", showVersion, "print the game's version and the versions of the libraries it runs on");
  cli.add_flag("--headless", options.headless, "run without a window (fixed 1/60 s frames, fixed seed)");
  cli.add_option("--seconds", secondsText, "headless: game seconds to run (default 5, or the script's end + 1)");
  cli.add_option("--data-dir", options.dataDir, "folder for saved progress (default: the user data folder)");
  cli.add_flag("--log", options.log, "print every debug log line to stdout");
  cli.add_option("--seed", options.seed, "random seed");
  cli.add_option("--content", contentFlag, "content folder (default: share/vantrel of the installed game, else the source tree's)")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--level", options.level, "start straight into level N")->check(CLI::Range(1, 100));
  cli.add_option("--script", options.script, "headless: play script (JSON, see README)")->check(CLI::ExistingFile);
  cli.add_option("--screenshot", shots, "headless: TIME:FILE.png, a screenshot at that game time (repeatable)");
  cli.add_flag("--dump-state", options.dumpState, "print one JSON object with the game's state at exit");
  cli.add_flag("--profile", options.profile,
               "print the start-up phases and frame time p50/p99/max (logic, physics, drawing) at exit");
  cli.add_option("--size", size, "headless: drawing size WIDTHxHEIGHT in pixels (default 720x1280)");
  cli.add_option("--set", sets, "override a setting of content/settings.json: services.KEY=VALUE (repeatable)");

  vantrel::VerifyOptions verifyOptions;
  std::string levelRange;
  CLI::App* verify = cli.add_subcommand(
      "verify", "replay every level's solution and losing attempts headless; one line per level, exit 1 on a failure");
  verify->add_option("--levels", levelRange, "levels to check, A-B or N (default: every level file)");
  verify->add_option("--screenshots", verifyOptions.screenshotDir,
                     "folder to write Level_N_start.png and Level_N_win.png into");
  // A separate variable from the main --content, so the flag can be written before or after the
  // word verify.
  std::string verifyContentFlag;
  verify->add_option("--content", verifyContentFlag, "content folder")->check(CLI::ExistingDirectory);
  verify->add_flag("--log", verifyOptions.log, "print every debug log line of the replays");
  vantrel::GearCommandOptions gearOptions;
  CLI::App* gear = vantrel::AddGearCommand(cli, gearOptions);
  verify->add_flag("--tap", verifyOptions.tap, "replay every solution as taps, with tap-to-draw on");
  // One line naming the flag (CLI11's default adds a second line about --help).
  cli.failure_message([](const CLI::App*, const CLI::Error& e) { return "vantrel: " + std::string(e.what()) + "\n"; });
  verify->add_flag("--pairs", verifyOptions.pairs,
                   "link every ordered pair of linked points, straight and round each wrapped object; fail on a win "
                   "outside the level's winning pairs");
  verify->add_option("--jobs", verifyOptions.workers, "worker processes (default: one per core)");
  vantrel::ToolCommands tools;
  vantrel::AddToolCommands(cli, tools);
  // On a parse error or --help this macro returns from main with CLI11's exit code, so everything
  // below sees only values that passed their checks.
  CLI11_PARSE(cli, argc, argv);
  if (showVersion) {
    PrintVersion();
    return 0;
  }
  // A subcommand converts to true only when it was named on the command line.
  if (*gear) return vantrel::RunGearCommand(gearOptions);
  // An empty optional means that no tool command was asked for, and main goes on.
  if (std::optional<int> code = vantrel::RunToolCommands(tools)) return *code;

  if (*verify) {
    // The flag given after verify wins over the one given before it.
    verifyOptions.contentDir = ContentFolder(verifyContentFlag.empty() ? contentFlag : verifyContentFlag, argv[0]);
    if (verifyOptions.contentDir.empty()) return 2;
    // Without a range the defaults stay, first 1 and last 0, which make the verifier look for the
    // level files itself.
    if (!levelRange.empty()) {
      int a = 0;
      int b = 0;
      char dash = 0;
      char extra = 0;
      // The count of fields read tells the forms apart: "5" gives 1, "3-7" gives 3. The extra
      // character is there to catch trailing text, as "3-7x" gives 4 and is refused, and so is the
      // unfinished "3-", which gives 2.
      int n = std::sscanf(levelRange.c_str(), "%d%c%d%c", &a, &dash, &b, &extra);
      if (n == 1) b = a;
      // For a single level b has just been set to a, so the same bounds test serves both forms; a
      // reversed range such as 7-3 fails on b < a.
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

  options.contentDir = ContentFolder(contentFlag, argv[0]);
  if (options.contentDir.empty()) return 2;
  for (const std::string& s : sets) {
    // Only the first equals sign divides the text, so a value may contain others: "services.a=b=c"
    // sets services.a to "b=c". The value may be empty, the key may not.
    size_t eq = s.find('=');
    if (eq == std::string::npos || eq == 0) {
      std::fprintf(stderr, "vantrel: --set expects KEY=VALUE, got \"%s\"\n", s.c_str());
      return 2;
    }
    options.overrides.emplace_back(s.substr(0, eq), s.substr(eq + 1));
  }

  // The limit is printed from the constant, so the messages below stay in step with what
  // ParseSeconds accepts.
  char maxSeconds[32];
  std::snprintf(maxSeconds, sizeof maxSeconds, "%.0f", vantrel::kMaxRunSeconds);
  if (!secondsText.empty() && !ParseSeconds(secondsText, options.seconds)) {
    return FlagError("--seconds expects a number of seconds within 0 ... " + std::string(maxSeconds) + ", got \"" +
                     secondsText + "\"");
  }
  for (const std::string& s : shots) {
    std::pair<double, std::string> shot;
    if (!ParseScreenshot(s, shot)) {
      return FlagError("--screenshot expects TIME:FILE.png with TIME within 0 ... " + std::string(maxSeconds) +
                       " seconds, got \"" + s + "\"");
    }
    // ParseSeconds never yields a negative number, so a value below zero here means that --seconds
    // was not given and there is no end to compare with. A screenshot exactly at the end is
    // allowed. This needs --seconds to have been parsed already.
    if (options.seconds >= 0.0 && shot.first > options.seconds) {
      return FlagError("--screenshot \"" + s + "\": its time is past the end of the run (--seconds " + secondsText +
                       ")");
    }
    options.screenshots.push_back(shot);
  }
  if (!size.empty()) {
    size_t x = size.find('x');
    int w = 0;
    int h = 0;
    // The test for a missing x must come first, since the two substr calls rely on its position. A
    // second x stays in the height part, so "720x1280x2" is refused there. Width and height are
    // stored only once both are valid.
    if (x == std::string::npos || !ParseSide(std::string_view(size).substr(0, x), w) ||
        !ParseSide(std::string_view(size).substr(x + 1), h)) {
      return FlagError("--size expects WIDTHxHEIGHT, each " + std::to_string(kMinSize) + " ... " +
                       std::to_string(kMaxSize) + " pixels, got \"" + size + "\"");
    }
    options.width = w;
    options.height = h;
  }
  if (options.level > 0) {
    std::filesystem::path file =
        vt::ResourceFilePath(options.contentDir, "Levels/Level_" + std::to_string(options.level), ".json");
    // With an error code the file test reports false where it would otherwise throw, so an
    // unreadable path ends in the same one-line message as a missing file, before either runner
    // starts.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
      return FlagError("--level " + std::to_string(options.level) + ": no level file " + file.string());
    }
  }
  if (options.headless) {
    int code = vantrel::RunHeadless(options);
    // The signal is raised only after RunHeadless has returned, so whatever the run does at its
    // end is done first.
    if (int signal = vantrel::StopSignal(); signal != 0) vantrel::RaiseStopSignal(signal);
    return code;
  }
  return vantrel::RunWindowed(options);
}
