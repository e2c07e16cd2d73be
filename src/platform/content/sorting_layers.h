// SortingLayers: the named draw orders of a content folder (<content>/sorting_layers.json), so a
// template can write "sortingOrder": "Items" or "Items+1" instead of a raw number wherever the art
// stacks the same way in every level. A name stands for its layer's base order; an offset counts
// from there. Raw integers stay valid. The file format is in docs/templates.md ("Sorting layers").
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace vt {

class DecodeContext;

class SortingLayers {
 public:
  static constexpr const char* kFileName = "sorting_layers.json";

  // The table of <contentRoot>/sorting_layers.json. No file is an empty table; a bad file is an
  // empty table, remembered as broken, with the one error line for it in `error`.
  static SortingLayers Load(const std::filesystem::path& contentRoot, std::string& error);
  // The table from the text of such a file; `source` names it in messages. On failure the
  // table is empty and broken, and `error` is set.
  bool Parse(std::string_view text, std::string source, std::string& error);

  // The base order of a layer, or nullopt.
  std::optional<int> Find(std::string_view name) const;
  // "Items" -> base, "Items+2" / "Items-1" -> base plus offset; nullopt with `problem` set (an
  // unknown name, a malformed text, a result outside the int range).
  std::optional<int> Resolve(std::string_view text, std::string& problem) const;

  const std::vector<std::pair<std::string, int>>& layers() const { return layers_; }
  const std::string& source() const { return source_; }

 private:
  std::vector<std::pair<std::string, int>> layers_;  // in file order (bottom to top, by convention)
  std::string source_;                               // the file, for messages
  bool broken_ = false;                              // the file exists but did not load
};

// A renderer's sortingOrder from a template: an integer, or a layer name with an optional offset,
// resolved against the content folder's table. Fails naming the unknown layer.
bool DecodeSortingOrder(const nlohmann::json& j, int& out, DecodeContext& ctx);

}  // namespace vt
