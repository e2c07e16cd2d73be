/*
 * Builds a content file's path from a resource path in one pass over its '/'-separated segments,
 * checking each before it is appended. Any refusal returns an empty path, which callers must test
 * for.
 */
#include "platform/content/resource_path.h"

#include <cctype>
#include <string>

namespace vt {

std::filesystem::path ResourceFilePath(const std::filesystem::path& root, std::string_view resourcePath,
                                       std::string_view extension) {
  if (resourcePath.empty() || resourcePath.front() == '/') return {};
  if (resourcePath.find_first_of("\\:") != std::string_view::npos) return {};
  std::filesystem::path out = root;
  size_t start = 0;
  bool first = true;
  for (;;) {
    size_t slash = resourcePath.find('/', start);
    std::string_view segment = resourcePath.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (segment.empty() || segment == "." || segment == "..") return {};
    bool last = slash == std::string_view::npos;
    std::string name(segment);
    // A lone segment is a file name, not a folder, so "CanvasTemplate" keeps its capitals.
    if (first && !last) {
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The strict size test means a segment that is nothing but the extension still gets it:
    // ".json" becomes ".json.json".
    if (last && !(name.size() > extension.size() && name.ends_with(extension))) name += extension;
    out /= name;
    if (last) break;
    first = false;
    start = slash + 1;
  }
  return out;
}

}  // namespace vt
