// Where the game's content folder is. In order: the folder given with --content; the folder of
// an installed game, share/vantrel beside the bin/ folder of the running executable; the
// source tree's content/ that the build was made from (so a build tree runs as it is).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel {

struct ContentLocation {
  std::filesystem::path folder;               // empty: none was found
  std::vector<std::filesystem::path> tried;   // the folders looked at, in order (for the error)
};

// A folder counts as content when it holds main_scene.json. `flag` is --content (empty when not
// given): when given it is taken as it is, whether it holds a main scene or not (the loader then
// names what is missing). `executable` is the running program's path (may be empty).
ContentLocation FindContentFolder(const std::string& flag, const std::filesystem::path& executable,
                                  const std::filesystem::path& buildTreeContent = VANTREL_CONTENT_DIR);

// The running program's own file (/proc/self/exe), or `argv0` made absolute when that cannot be
// read.
std::filesystem::path RunningExecutable(const char* argv0);

}  // namespace vantrel
