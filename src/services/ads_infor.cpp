/*
 * Converts promotion records between three forms: the remote list text, the AdsInfor struct and
 * the stored JSON. ParseAdInhouse cuts the list with Split, checks each ID with ParseId and quotes
 * a bad entry through Shown. Reading is strict in both directions: a malformed list or object
 * yields no records, not partial ones.
 */
#include "services/ads_infor.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace vantrel {

namespace {

// Keeps empty parts: "a;;b" gives "a", "" and "b", and an empty text gives one empty part, so the
// result has at least one element. The parts are views into text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// The digit loop refuses signs and spaces, so "-5" and "+5" fail. from_chars then catches
// overflow: 2147483647 passes, 2147483648 does not.
bool ParseId(std::string_view text, int& out) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

std::string Shown(std::string_view text) {
  constexpr size_t kMax = 60;
  std::string out;
  for (char c : text.substr(0, kMax)) {
    const auto u = static_cast<unsigned char>(c);
    out += u < 0x20 || u >= 0x7f ? '?' : c;
  }
  if (text.size() > kMax) out += "...";
  return out;
}

}  // namespace

std::string AdsInforToJson(const AdsInfor& record) {
  nlohmann::ordered_json j;
  j["ID"] = record.ID;
  j["GameUrl"] = record.GameUrl;
  j["videoUrl"] = record.videoUrl;
  j["NameGame"] = record.NameGame;
  // An indent of -1 gives the compact form. The replace handler substitutes invalid UTF-8, where
  // the default handler would throw.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<AdsInfor> AdsInforFromJson(std::string_view text) {
  // With exceptions turned off, a syntax error comes back as a discarded value, tested on the next
  // line.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  AdsInfor record;
  const auto id = j.find("ID");
  if (id == j.end() || !id->is_number_integer()) return std::nullopt;
  // Read as 64 bits first, so that 3000000000 is refused by the range check instead of being
  // narrowed to a wrong int.
  const auto value = id->get<int64_t>();
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  record.ID = static_cast<int>(value);
  // Returns false only for a member of the wrong type; a missing or null one leaves the default
  // empty string.
  const auto text_member = [&](const char* key, std::string& out) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
  };
  if (!text_member("GameUrl", record.GameUrl) || !text_member("videoUrl", record.videoUrl) ||
      !text_member("NameGame", record.NameGame)) {
    return std::nullopt;
  }
  return record;
}

AdInhouseList ParseAdInhouse(std::string_view value) {
  AdInhouseList list;
  const std::vector<std::string_view> entries = Split(value, ';');
  for (size_t k = 0; k < entries.size(); ++k) {
    const std::string_view entry = entries[k];
    const std::string where = "entry " + std::to_string(k + 1) + " \"" + Shown(entry) + "\"";
    if (entry.empty()) {
      // A trailing separator ends up here: "3-v-g-n;" splits into two entries and the second is
      // empty, so the whole list is refused. An empty value fails the same way as entry 1.
      list.error = where + " is empty";
      list.entries.clear();
      return list;
    }
    const std::vector<std::string_view> fields = Split(entry, '-');
    if (fields.size() < 4) {
      list.error = where + " has " + std::to_string(fields.size()) + " of the 4 fields ID-video-game-name";
      list.entries.clear();
      return list;
    }
    int id = 0;
    if (!ParseId(fields[0], id)) {
      list.error = where + ": the ID is not a whole number";
      list.entries.clear();
      return list;
    }
    // The constructor takes video before game, matching the field order. "3-v-g-n" gives ID 3,
    // videoUrl "v", GameUrl "g" and NameGame "n".
    list.entries.emplace_back(id, std::string(fields[1]), std::string(fields[2]), std::string(fields[3]));
  }
  list.ok = true;
  return list;
}

}  // namespace vantrel
