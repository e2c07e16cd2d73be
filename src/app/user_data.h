// Where the game keeps the player's files: --data-dir when given, else the user data folder
// ($XDG_DATA_HOME/vantrel, or ~/.local/share/vantrel).
#pragma once

#include <filesystem>
#include <string>

namespace vantrel {

std::filesystem::path ResolveUserDataFolder(const std::string& overrideDir);

}  // namespace vantrel
