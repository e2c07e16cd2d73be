// SpriteLibrary: finds the files that sprite paths name in the content folder and knows their
// native sizes. A sprite path is looked up, first match wins, as
//   <root>/<path>, <root>/<path>.svg,
//   <root>/<first folder lower-cased>/<rest>[.svg]   ("Sprites/Hook" -> sprites/Hook.svg),
//   <root>/sprites/<path>[.svg]                      ("ui/logo" -> sprites/ui/logo.svg);
// an absolute path is used as it is. A missing file is reported once with a warning line.
#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

#include "platform/core/math.h"
#include "platform/render/sprite.h"

namespace vt {

class SpriteLibrary {
 public:
  explicit SpriteLibrary(std::filesystem::path contentRoot = {});

  void SetContentRoot(std::filesystem::path root);
  const std::filesystem::path& contentRoot() const { return root_; }

  // The file for a sprite path; empty when there is none.
  std::filesystem::path Resolve(const std::string& path);
  // Size in source pixels (a render texture's pixel size); (0, 0) when the file is missing or
  // cannot be read.
  Vec2 NativeSize(const Sprite& sprite);
  // Size in world units: native size / pixelsPerUnit.
  Vec2 WorldSize(const Sprite& sprite);
  // True when the file is an SVG picture (drawn at any size) rather than a fixed-size bitmap.
  bool IsVector(const std::string& path);

 private:
  struct Entry {
    std::filesystem::path file;  // empty: missing
    Vec2 native;
    bool vector = false;
    bool sized = false;  // native size read (or tried)
  };
  Entry& Lookup(const std::string& path);

  std::filesystem::path root_;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace vt
