/*
 * Picks the data folder from the first usable source, creates it if needed and returns its path.
 */
#include "app/user_data.h"

#include <cstdlib>
#include <system_error>

#include "platform/core/log.h"

namespace vantrel {

std::filesystem::path ResolveUserDataFolder(const std::string& overrideDir) {
  std::filesystem::path dir;
  if (!overrideDir.empty()) {
    dir = overrideDir;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
    // A relative XDG_DATA_HOME is ignored and the choice falls through to HOME.
    dir = std::filesystem::path(xdg) / "vantrel";
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    dir = std::filesystem::path(home) / ".local" / "share" / "vantrel";
  } else {
    dir = std::filesystem::temp_directory_path() / "vantrel";
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // A failure is only logged; the path is returned all the same.
  if (ec) vt::Log::Error("cannot create the data folder " + dir.string() + ": " + ec.message());
  return dir;
}

}  // namespace vantrel
