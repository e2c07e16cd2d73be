/*
 * Declares the lint and shot subcommands on the command line parser and runs whichever one was
 * given. AddToolCommands must come first, then the parse, then RunToolCommands, with the same
 * ToolCommands object throughout: the options write straight into its fields, so it must outlive
 * the parse. Level range and picture size arrive as text and are checked only when the command
 * runs.
 */
#include "app/tool_commands.h"

#include <cstdio>

namespace vantrel {

bool ParseLevelRange(const std::string& text, int& first, int& last) {
  int a = 0;
  int b = 0;
  char dash = 0;
  char extra = 0;
  // The count of fields read tells the forms apart: "5" gives 1 and "3-7" gives 3, while "5x"
  // gives 2 and "3-7x" gives 4, both refused. The outputs are written only on success.
  int n = std::sscanf(text.c_str(), "%d%c%d%c", &a, &dash, &b, &extra);
  if (n == 1) b = a;
  if (!((n == 1) || (n == 3 && dash == '-')) || a < 1 || b < a || b > 100) return false;
  first = a;
  last = b;
  return true;
}

void AddToolCommands(CLI::App& cli, ToolCommands& tools) {
  tools.lint = cli.add_subcommand("lint", "load every level without playing it and report its design faults, one line each");
  tools.lint->add_option("--levels", tools.lintRange, "levels to check, A-B or N (default: every level file)");
  tools.lint->add_option("--content", tools.lintOptions.contentDir, "content folder")->check(CLI::ExistingDirectory);
  tools.lint->add_flag("--log", tools.lintOptions.log, "print every debug log line");

  tools.shot = cli.add_subcommand("shot", "screenshots of one level in one quick headless run");
  tools.shot->add_option("--level", tools.shotOptions.level, "the level")->required()->check(CLI::Range(1, 100));
  tools.shot->add_option("--at", tools.shotOptions.at, "game seconds from the level's load (repeatable; default 1)")
      ->check(CLI::NonNegativeNumber);
  tools.shot->add_option("--script", tools.shotOptions.script, "a play script to play meanwhile")->check(CLI::ExistingFile);
  tools.shot->add_flag("--solution", tools.shotOptions.solution, "play the level's own solution meanwhile");
  tools.shot->add_option("--out", tools.shotOptions.outDir, "folder for Level_N_T.png (default: .)");
  tools.shot->add_option("--size", tools.shotSize, "drawing size WIDTHxHEIGHT in pixels (default 720x1280)");
  tools.shot->add_option("--content", tools.shotOptions.contentDir, "content folder")->check(CLI::ExistingDirectory);
  tools.shot->add_flag("--log", tools.shotOptions.log, "print every debug log line");
}

std::optional<int> RunToolCommands(ToolCommands& tools) {
  // The App converts to true once its subcommand was parsed; the null test covers a call without
  // AddToolCommands.
  if (tools.lint != nullptr && *tools.lint) {
    if (!tools.lintRange.empty()) {
      if (!ParseLevelRange(tools.lintRange, tools.lintOptions.first, tools.lintOptions.last)) {
        std::fprintf(stderr, "vantrel lint: --levels expects A-B or N within 1..100, got \"%s\"\n", tools.lintRange.c_str());
        // A malformed value ends with exit code 2 before any level work starts.
        return 2;
      }
      tools.lintOptions.rangeGiven = true;
    }
    return RunLint(tools.lintOptions);
  }
  if (tools.shot != nullptr && *tools.shot) {
    // Empty text means no size was given, so the width and height already in the options stand.
    if (!tools.shotSize.empty()) {
      int w = 0;
      int h = 0;
      char x = 0;
      if (std::sscanf(tools.shotSize.c_str(), "%d%c%d", &w, &x, &h) != 3 || x != 'x' || w < 16 || h < 16 || w > 8192 ||
          h > 8192) {
        std::fprintf(stderr, "vantrel shot: --size expects WIDTHxHEIGHT (16..8192), got \"%s\"\n", tools.shotSize.c_str());
        return 2;
      }
      tools.shotOptions.width = w;
      tools.shotOptions.height = h;
    }
    return RunShot(tools.shotOptions);
  }
  return std::nullopt;
}

}  // namespace vantrel
