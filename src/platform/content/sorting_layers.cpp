/*
 * Reads a table of named integer orders from JSON and turns texts such as "Items+1" into plain
 * ints. Load handles the file and hands its text to Parse, which accepts the table as a whole or
 * not at all. DecodeSortingOrder is the entry for template fields: it passes strings to Resolve,
 * which splits off the offset and looks up the name with Find. The broken_ flag set during loading
 * is used later to explain why a name is unknown.
 */
#include "platform/content/sorting_layers.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <system_error>

#include "platform/content/field_decoding.h"

namespace vt {

using nlohmann::json;

namespace {

// A layer table is a few dozen lines; anything much larger is not one.
constexpr std::uintmax_t kMaxTableBytes = 64 * 1024;

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '_'; }

// A layer name: a letter, then letters, digits or '_'.
bool WellFormedName(std::string_view name) {
  if (name.empty() || !IsNameStart(name[0])) return false;
  for (char c : name) {
    if (!IsNameChar(c)) return false;
  }
  return true;
}

std::string Quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  out += text;
  out += '"';
  return out;
}

}  // namespace

SortingLayers SortingLayers::Load(const std::filesystem::path& contentRoot, std::string& error) {
  SortingLayers table;
  const std::filesystem::path file = contentRoot / kFileName;
  table.source_ = file.generic_string();
  std::error_code ec;
  // A missing file is not an error: the table stays empty with broken_ false and `error` is left
  // untouched.
  if (!std::filesystem::exists(file, ec)) return table;
  // The size is checked before reading, so an oversized file is never pulled into memory.
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxTableBytes) {
    table.broken_ = true;
    error = "sorting layers " + table.source_ +
            (ec ? ": cannot read the file" : ": larger than " + std::to_string(kMaxTableBytes) + " bytes");
    return table;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text;
  if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) {
    table.broken_ = true;
    error = "sorting layers " + table.source_ + ": cannot read the file";
    return table;
  }
  table.Parse(text, table.source_, error);
  return table;
}

bool SortingLayers::Parse(std::string_view text, std::string source, std::string& error) {
  layers_.clear();
  source_ = std::move(source);
  // Set up front so that each early return below leaves the table broken; only the end of the
  // function clears it.
  broken_ = true;
  const std::string where = "sorting layers " + source_ + ": ";
  json root;
  try {
    root = json::parse(text, nullptr, true, true);  // comments allowed, as in every content file
  } catch (const json::exception& e) {
    error = where + "invalid JSON: " + e.what();
    return false;
  }
  // The size test refuses extra root keys, so a misspelt or unsupported key is reported instead of
  // ignored.
  if (!root.is_object() || root.size() != 1 || !root.contains("layers") || !root["layers"].is_array()) {
    error = where + "expected {\"layers\": [{\"name\": …, \"order\": …}, …]}";
    return false;
  }
  const json& list = root["layers"];
  // Entries collect in a local list, so a bad third entry does not leave the first two in layers_.
  std::vector<std::pair<std::string, int>> layers;
  for (size_t i = 0; i < list.size(); ++i) {
    const json& entry = list[i];
    const std::string at = where + "layers[" + std::to_string(i) + "]: ";
    if (!entry.is_object() || entry.size() != 2 || !entry.contains("name") || !entry.contains("order")) {
      error = at + "expected {\"name\": \"Items\", \"order\": 15}";
      return false;
    }
    const json& name = entry["name"];
    if (!name.is_string() || !WellFormedName(name.get_ref<const std::string&>())) {
      error = at + "a name is a letter followed by letters, digits or '_', got " + name.dump();
      return false;
    }
    const json& order = entry["order"];
    if (!order.is_number_integer() || order.get<int64_t>() < std::numeric_limits<int>::min() ||
        order.get<int64_t>() > std::numeric_limits<int>::max()) {
      error = at + "\"order\" must be an integer in the int range, got " + order.dump();
      return false;
    }
    // Find returns the first match, so a second layer of the same name could never be reached; it
    // is refused here.
    for (const auto& [known, base] : layers) {
      if (known == name.get_ref<const std::string&>()) {
        error = at + "the name " + Quoted(known) + " is already used";
        return false;
      }
    }
    layers.emplace_back(name.get<std::string>(), static_cast<int>(order.get<int64_t>()));
  }
  layers_ = std::move(layers);
  broken_ = false;
  return true;
}

std::optional<int> SortingLayers::Find(std::string_view name) const {
  for (const auto& [known, base] : layers_) {
    if (known == name) return base;
  }
  return std::nullopt;
}

std::optional<int> SortingLayers::Resolve(std::string_view text, std::string& problem) const {
  const size_t sign = text.find_first_of("+-");
  // Without a sign, `sign` is npos and substr takes the whole text. A name cannot contain '+' or
  // '-', so the first sign always ends it.
  const std::string_view name = text.substr(0, sign);
  int64_t offset = 0;
  if (sign != std::string_view::npos) {
    // Digits only after the sign: "Items+1", "Items-2" (no spaces, no second sign).
    const std::string_view digits = text.substr(sign + 1);
    const char* end = digits.data() + digits.size();
    auto [ptr, ec] = std::from_chars(digits.data(), end, offset);
    // Overflow is tested before the syntax check, since from_chars reports it as an error too and
    // "Items+99999999999999999999" would otherwise be called malformed. The cap of 4294967295 is
    // the full width of the int range: from the lowest base, -2147483648, it just reaches
    // 2147483647, so a larger offset cannot give a valid order from any base.
    if (!digits.empty() && digits[0] >= '0' && digits[0] <= '9' && ptr == end &&
        (ec == std::errc::result_out_of_range || offset > std::numeric_limits<uint32_t>::max())) {
      problem = Quoted(text) + " is outside the int range";
      return std::nullopt;
    }
    // The first-digit test is needed because from_chars accepts a minus sign itself, which would
    // let "Items+-1" through. `ptr != end` catches trailing text, as in "Items+1a".
    if (digits.empty() || digits[0] < '0' || digits[0] > '9' || ec != std::errc() || ptr != end) {
      problem = "expected a sorting order: an integer, a layer name or a name with an offset (\"Items+1\"), got " +
                Quoted(text);
      return std::nullopt;
    }
    if (text[sign] == '-') offset = -offset;
  }
  // Also refuses an empty name, as in "+1", and a number written as a string, as in "15".
  if (!WellFormedName(name)) {
    problem = "expected a sorting order: an integer, a layer name or a name with an offset (\"Items+1\"), got " +
              Quoted(text);
    return std::nullopt;
  }
  const std::optional<int> base = Find(name);
  if (!base) {
    // The three messages separate a table that failed to load, one with no layers, and a name
    // absent from a loaded table, where the known names are listed to help spot a typo.
    if (broken_) {
      problem = "unknown sorting layer " + Quoted(name) + " (the table " + source_ + " did not load)";
    } else if (layers_.empty()) {
      problem = "unknown sorting layer " + Quoted(name) + " (no layers: " + source_ + " is missing or empty)";
    } else {
      std::string names;
      for (const auto& [known, order] : layers_) {
        if (!names.empty()) names += ", ";
        names += known;
      }
      problem = "unknown sorting layer " + Quoted(name) + " (" + source_ + " has " + names + ")";
    }
    return std::nullopt;
  }
  // Added in 64 bits so the sum cannot overflow before the range test. With a base of 15,
  // "Items-2" gives 13; with a base of 2147483647, "Items+1" is refused.
  const int64_t order = static_cast<int64_t>(*base) + offset;
  if (order < std::numeric_limits<int>::min() || order > std::numeric_limits<int>::max()) {
    problem = Quoted(text) + " is outside the int range";
    return std::nullopt;
  }
  return static_cast<int>(order);
}

bool DecodeSortingOrder(const json& j, int& out, DecodeContext& ctx) {
  if (!j.is_string()) return ctx.Decode(j, out);  // a raw number, checked as any int field
  const SortingLayers* table = ctx.sortingLayers();
  std::string problem;
  std::optional<int> order;
  if (table == nullptr) {
    problem = "unknown sorting layer " + Quoted(j.get_ref<const std::string&>()) + " (no content folder)";
  } else {
    order = table->Resolve(j.get_ref<const std::string&>(), problem);
  }
  // `out` is written only after this test, so an unresolved name leaves the field's previous value
  // in place.
  if (!order) return ctx.Fail(problem);
  out = *order;
  return true;
}

}  // namespace vt
