// The level-making subcommands of the vantrel executable (`lint`, `shot`), kept out of main so
// that it only wires them up.
#pragma once

#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "app/level_lint.h"
#include "app/level_shot.h"

namespace vantrel {

struct ToolCommands {
  CLI::App* lint = nullptr;
  CLI::App* shot = nullptr;
  LintOptions lintOptions;
  std::string lintRange;
  ShotOptions shotOptions;
  std::string shotSize;
};

void AddToolCommands(CLI::App& cli, ToolCommands& tools);
// The exit code of the subcommand that was given; nullopt when none of them was.
std::optional<int> RunToolCommands(ToolCommands& tools);

// "A-B" or "N" within 1..100; false for anything else.
bool ParseLevelRange(const std::string& text, int& first, int& last);

}  // namespace vantrel
