// Resource paths: how a name such as "Levels/Level_3" or "Prefabs/Hook" maps to a file in the
// content folder. The first segment is a folder whose name is lower-cased on disk; the rest is
// kept as written and the extension is added.
#pragma once

#include <filesystem>
#include <string_view>

namespace vt {

// <root>/<first segment lower-cased>/<rest><extension>: "Levels/Level_3" -> <root>/levels/Level_3.json,
// "Prefabs/Items/Box" -> <root>/prefabs/Items/Box.json, "CanvasTemplate" -> <root>/CanvasTemplate.json.
// A path that already ends in `extension` does not get it twice. Returns an empty path for a
// malformed resource path: empty, absolute, with empty, "." or ".." segments, or with '\' or ':'.
std::filesystem::path ResourceFilePath(const std::filesystem::path& root, std::string_view resourcePath,
                                       std::string_view extension);

}  // namespace vt
