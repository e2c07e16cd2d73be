/*
 * Picks the content folder from an ordered list of candidates and keeps a record of each one
 * looked at. A folder named by flag ends the search at once; otherwise the first candidate that
 * passes the main scene test wins.
 */
#include "app/content_location.h"

#include <system_error>

namespace vantrel {

namespace {

namespace fs = std::filesystem;

constexpr const char* kMainSceneFile = "main_scene.json";

// The error code form turns a folder that cannot be examined into a plain "no" instead of an
// exception.
bool HoldsContent(const fs::path& folder) {
  std::error_code ec;
  return !folder.empty() && fs::is_regular_file(folder / kMainSceneFile, ec);
}

}  // namespace

ContentLocation FindContentFolder(const std::string& flag, const fs::path& executable, const fs::path& buildTreeContent) {
  ContentLocation found;
  if (!flag.empty()) {
    found.folder = flag;
    found.tried.push_back(flag);
    return found;
  }
  std::vector<fs::path> candidates;
  // <prefix>/bin/vantrel finds <prefix>/share/vantrel, wherever the prefix was unpacked.
  if (!executable.empty()) {
    std::error_code ec;
    fs::path exe = fs::weakly_canonical(executable, ec);
    if (ec) exe = executable;
    // Two parents up: /opt/v/bin/vantrel gives /opt/v, hence /opt/v/share/vantrel.
    candidates.push_back(exe.parent_path().parent_path() / "share" / "vantrel");
  }
  candidates.push_back(buildTreeContent);
  for (const fs::path& c : candidates) {
    found.tried.push_back(c);
    if (HoldsContent(c)) {
      found.folder = c;
      return found;
    }
  }
  return found;
}

fs::path RunningExecutable(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self;
  if (argv0 == nullptr || *argv0 == '\0') return {};
  fs::path p(argv0);
  return fs::absolute(p, ec);
}

}  // namespace vantrel
