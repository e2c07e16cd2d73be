/*
 * Builds a temporary content folder from symlinks to the game's own entries and freshly written
 * level files, and parses the game's levels from the path that ShippedLevelFile forms.
 */
#include "support/content_copy.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vt::test {

namespace fs = std::filesystem;

fs::path ShippedLevelFile(int n) {
  return fs::path(VANTREL_CONTENT_DIR) / "levels" / ("Level_" + std::to_string(n) + ".json");
}

nlohmann::json ReadShippedLevel(int n) {
  std::ifstream in(ShippedLevelFile(n));
  if (!in) throw std::runtime_error("no " + ShippedLevelFile(n).string());
  std::stringstream text;
  text << in.rdbuf();
  // Template files may hold // comments.
  return nlohmann::json::parse(text.str(), nullptr, true, true);
}

ContentCopy::ContentCopy(const std::map<int, nlohmann::json>& levels) {
  for (const auto& entry : fs::directory_iterator(VANTREL_CONTENT_DIR)) {
    // Writing through one of these links would change the game's own files. The levels entry is
    // skipped because a real folder takes its place.
    if (entry.path().filename() != "levels") fs::create_directory_symlink(entry.path(), dir_ / entry.path().filename());
  }
  fs::create_directory(dir_ / "levels");
  for (const auto& [n, level] : levels) {
    std::ofstream(dir_ / "levels" / ("Level_" + std::to_string(n) + ".json")) << level.dump(1);
  }
}

}  // namespace vt::test
