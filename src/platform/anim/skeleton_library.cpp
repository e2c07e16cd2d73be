/*
 * Maps a resource path to a file, parses that file and keeps the outcome in a table, failures
 * included. Load looks in the table first, then goes through FileFor, the JSON parser and
 * SkeletonData::Parse, and logs at whichever step fails. LoadFromText runs the same parsing on a
 * string but touches neither the table nor the disk.
 */
#include "platform/anim/skeleton_library.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/log.h"

namespace vt {

SkeletonLibrary::SkeletonLibrary(Scene& /*scene*/) : contentRoot(VANTREL_CONTENT_DIR) {}

std::filesystem::path SkeletonLibrary::FileFor(std::string_view resourcePath) const {
  std::filesystem::path path = contentRoot;
  size_t start = 0;
  while (true) {
    size_t slash = resourcePath.find('/', start);
    std::string part(resourcePath.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) {
      path /= part + ".json";
      return path;
    }
    // The cast matters because tolower is undefined for negative char values, which bytes of
    // non-ASCII names can be.
    for (char& c : part) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    path /= part;
    start = slash + 1;
  }
}

std::shared_ptr<const SkeletonData> SkeletonLibrary::Load(std::string_view resourcePath) {
  std::string key(resourcePath);
  if (auto it = cache_->find(key); it != cache_->end()) return it->second;
  std::shared_ptr<const SkeletonData> data;
  std::filesystem::path file = FileFor(resourcePath);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("skeleton '" + key + "': cannot open " + file.string());
  } else {
    std::stringstream text;
    text << in.rdbuf();
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    std::string error;
    if (doc.is_discarded()) {
      Log::Error("skeleton '" + key + "': " + file.string() + " is not valid JSON");
    } else if (data = SkeletonData::Parse(doc, key, error); data == nullptr) {
      Log::Error("skeleton '" + key + "': " + file.string() + ": " + error);
    }
  }
  // A null result is stored as well, which is what keeps a broken file from being read and logged
  // again on the next call.
  cache_->emplace(std::move(key), data);
  return data;
}

std::shared_ptr<const SkeletonData> SkeletonLibrary::LoadFromText(std::string_view text, const std::string& name) {
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    Log::Error("skeleton '" + name + "': not valid JSON");
    return nullptr;
  }
  std::string error;
  auto data = SkeletonData::Parse(doc, name, error);
  if (data == nullptr) Log::Error("skeleton '" + name + "': " + error);
  return data;
}

void SkeletonLibrary::UnloadUnused() {
  // A count of 1 is the table's own reference, and a remembered failure is a null pointer with
  // count 0, so both are dropped.
  std::erase_if(*cache_, [](const auto& item) { return item.second.use_count() <= 1; });
}

}  // namespace vt
