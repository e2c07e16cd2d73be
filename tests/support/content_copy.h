// Level files read as JSON, and content folders that are the game's own except for their
// levels/, for tests that run the real game on levels of their choosing.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "support/temp_dir.h"

namespace vt::test {

// content/levels/Level_N.json of the game, comments allowed; throws when it is missing or bad.
nlohmann::json ReadShippedLevel(int n);
std::filesystem::path ShippedLevelFile(int n);

// A temporary content folder: links to every entry of the game's content folder but levels/,
// and a levels/ holding exactly the given level templates by number.
class ContentCopy {
 public:
  explicit ContentCopy(const std::map<int, nlohmann::json>& levels);
  std::string path() const { return dir_.path().string(); }

 private:
  TempDir dir_;
};

}  // namespace vt::test
