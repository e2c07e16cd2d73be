// SkeletonLibrary: the scene's cache of skeleton files, so every SkeletonAnimation that names
// the same resource shares one parsed SkeletonData. Resource paths name content files without
// extension, folders in lower case: "Anim/Logo" is <contentRoot>/anim/Logo.json.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/anim/skeleton_data.h"
#include "platform/core/scene_system.h"

namespace vt {

class Scene;

class SkeletonLibrary : public SceneSystem {
 public:
  explicit SkeletonLibrary(Scene& scene);

  // Folder the resource paths are resolved in; the game's content folder by default.
  std::filesystem::path contentRoot;

  // The skeleton of a resource path, loaded on first use. A missing or broken file writes one
  // error line naming the file and gives null (and keeps giving null without more lines).
  std::shared_ptr<const SkeletonData> Load(std::string_view resourcePath);
  // Parses a skeleton from JSON text (tools and tests); `name` is used in messages.
  static std::shared_ptr<const SkeletonData> LoadFromText(std::string_view text, const std::string& name);

  std::filesystem::path FileFor(std::string_view resourcePath) const;
  // Forgets every cached skeleton (components keep the data they hold).
  void Clear() { cache_->clear(); }
  // Forgets the skeletons no component holds any more (and remembered failures, so a file
  // fixed meanwhile loads again).
  void UnloadUnused();

  // The parsed skeletons by resource path (null: a file that failed). The data is immutable, so
  // one table can serve the scenes made one after another from the same content (an app's fresh
  // installs): hand the table of one scene's library to the next one's.
  using Table = std::unordered_map<std::string, std::shared_ptr<const SkeletonData>>;
  const std::shared_ptr<Table>& table() const { return cache_; }
  void ShareTable(std::shared_ptr<Table> table) {
    if (table) cache_ = std::move(table);
  }

 private:
  std::shared_ptr<Table> cache_ = std::make_shared<Table>();  // never null
};

}  // namespace vt
