// vantrel: the game's executable. Windowed play, or --headless for tests, checks and screenshots.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "app/app_options.h"
#include "app/headless_runner.h"

int main(int argc, char** argv) {
  vantrel::AppOptions options;
  CLI::App cli{"Vantrel: a rope-linking physics puzzle game"};
  cli.add_flag("--headless", options.headless, "run without a window (fixed 1/60 s frames)");
  cli.add_option("--seconds", options.seconds, "game seconds to run headless before exiting")->check(CLI::NonNegativeNumber);
  cli.add_option("--data-dir", options.dataDir, "folder for saved progress and logs (default: the user data folder)");
  cli.add_flag("--log", options.log, "print every debug log line to stdout");
  cli.add_option("--seed", options.seed, "random seed (headless runs are repeatable)");
  cli.add_option("--content", options.contentDir, "content folder")->check(CLI::ExistingDirectory);
  CLI11_PARSE(cli, argc, argv);

  if (!options.headless) {
    std::fprintf(stderr,
                 "vantrel: the windowed game is not available in this build yet; run with --headless "
                 "(see --help).\n");
    return 2;
  }
  return vantrel::RunHeadless(options);
}
