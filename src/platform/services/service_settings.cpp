/*
 * Fills a ServiceSettings from a JSON file and from single text overrides, both going through one
 * table that ties each setting's name to its member and its rule. Loading starts from the built-in
 * defaults and merges the "services" object over them. An override is first turned into a JSON
 * value of the member's type, then takes the same checked path as a file value. A value that fails
 * a check is logged and leaves the member as it was, so one bad entry does not spoil the others.
 */
#include "platform/services/service_settings.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>
#include <variant>

#include "platform/core/log.h"
#include "platform/net/web_url.h"

namespace vt {

namespace {

using FieldPtr = std::variant<double ServiceSettings::*, bool ServiceSettings::*, int ServiceSettings::*,
                              int64_t ServiceSettings::*, std::string ServiceSettings::*>;

// InRange applies the numeric rules; Url and NonEmpty are applied in the string branch of Assign.
// A rule set on a field of the wrong type is silently without effect, so match the two when adding
// a table row.
enum class Rule { Any, NonNegative, Positive, Redirects, Url, NonEmpty, VideoSeconds, TimeoutSeconds };

// Longest rewarded video, seconds; a longer one is a typo that would lock the player out.
constexpr double kMaxHouseAdSeconds = 600.0;
// Longest HTTP time-out, seconds (a day); it also keeps the milliseconds a plain integer.
constexpr double kMaxHttpTimeoutSeconds = 86400.0;
// Unknown settings named one by one in the warning; the rest are counted.
constexpr size_t kMaxNamedUnknownSettings = 5;
// Largest settings file read, bytes.
constexpr std::uintmax_t kMaxSettingsFileBytes = 1024 * 1024;

// The alternative held by `member` also fixes which JSON type and which override text are
// accepted, so a new setting needs just a table row as long as its type is one of FieldPtr's.
struct Field {
  std::string_view name;
  FieldPtr member;
  Rule rule;
};

// Every setting with its JSON name, which is also its override name after "services.".
const Field kFields[] = {
    {"houseAdSeconds", &ServiceSettings::houseAdSeconds, Rule::VideoSeconds},
    {"houseAdAvailable", &ServiceSettings::houseAdAvailable, Rule::Any},
    {"analyticsCollectorUrl", &ServiceSettings::analyticsCollectorUrl, Rule::Url},
    {"remoteConfigUrl", &ServiceSettings::remoteConfigUrl, Rule::Url},
    {"reachabilityUrl", &ServiceSettings::reachabilityUrl, Rule::Url},
    {"httpConnectTimeoutSeconds", &ServiceSettings::httpConnectTimeoutSeconds, Rule::TimeoutSeconds},
    {"httpRequestTimeoutSeconds", &ServiceSettings::httpRequestTimeoutSeconds, Rule::TimeoutSeconds},
    {"httpDownloadTimeoutSeconds", &ServiceSettings::httpDownloadTimeoutSeconds, Rule::TimeoutSeconds},
    {"httpMaxRedirects", &ServiceSettings::httpMaxRedirects, Rule::Redirects},
    {"httpMaxResponseBytes", &ServiceSettings::httpMaxResponseBytes, Rule::Positive},
    {"httpMaxDownloadBytes", &ServiceSettings::httpMaxDownloadBytes, Rule::Positive},
    {"httpCaFile", &ServiceSettings::httpCaFile, Rule::Any},
    {"httpStreamIdleTimeoutSeconds", &ServiceSettings::httpStreamIdleTimeoutSeconds, Rule::Positive},
    {"pushRelayUrl", &ServiceSettings::pushRelayUrl, Rule::Url},
    {"pushReconnectMaxSeconds", &ServiceSettings::pushReconnectMaxSeconds, Rule::Positive},
    {"pushNotificationsAllowed", &ServiceSettings::pushNotificationsAllowed, Rule::Any},
    {"analyticsBatchSize", &ServiceSettings::analyticsBatchSize, Rule::Positive},
    {"analyticsSendIntervalSeconds", &ServiceSettings::analyticsSendIntervalSeconds, Rule::Positive},
    {"analyticsFileMaxBytes", &ServiceSettings::analyticsFileMaxBytes, Rule::Positive},
    {"browserCommand", &ServiceSettings::browserCommand, Rule::NonEmpty},
    {"appIdentifier", &ServiceSettings::appIdentifier, Rule::NonEmpty},
    {"storeUrl", &ServiceSettings::storeUrl, Rule::Url},
    {"instagramUrl", &ServiceSettings::instagramUrl, Rule::Url},
    {"facebookUrl", &ServiceSettings::facebookUrl, Rule::Url},
    {"youtubeUrl", &ServiceSettings::youtubeUrl, Rule::Url},
    {"twitterUrl", &ServiceSettings::twitterUrl, Rule::Url},
    {"privacyPolicyUrl", &ServiceSettings::privacyPolicyUrl, Rule::Url},
};

// The match is exact and case-sensitive. The result points into the static table, so it stays
// valid; null means the name is unknown.
const Field* FindField(std::string_view name) {
  for (const Field& f : kFields) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

// Checks a number against the field's rule; the text says what is wanted.
template <typename T>
bool InRange(T value, Rule rule, std::string& why) {
  // `why` is written only on refusal. Rules that say nothing about numbers fall to the default and
  // accept the value.
  switch (rule) {
    case Rule::NonNegative:
      if (value < 0) { why = "must be >= 0"; return false; }
      return true;
    case Rule::Positive:
      // Written as a negated comparison so that a NaN, for which every comparison is false, would
      // be refused too.
      if (!(value > 0)) { why = "must be > 0"; return false; }
      return true;
    case Rule::Redirects:
      if (value < 0 || value > 50) { why = "must be 0 ... 50"; return false; }
      return true;
    case Rule::VideoSeconds:
      if (!(value >= 0 && value <= kMaxHouseAdSeconds)) { why = "must be 0 ... 600 seconds"; return false; }
      return true;
    case Rule::TimeoutSeconds:
      // Zero is refused here, unlike for the video length, where 0 seconds is allowed.
      if (!(value > 0 && value <= kMaxHttpTimeoutSeconds)) { why = "must be > 0 and at most 86400 seconds"; return false; }
      return true;
    default: return true;
  }
}

// Sets the field from a JSON value of the right type; false with `why` otherwise.
bool Assign(ServiceSettings& s, const Field& field, const nlohmann::json& value, std::string& why) {
  // The generic lambda is compiled once for each member type, and `if constexpr` keeps just the
  // branch for that type. Every branch assigns as its last step, after all checks, so a false
  // result means the setting is untouched.
  return std::visit(
      [&](auto member) -> bool {
        using T = std::remove_reference_t<decltype(s.*member)>;
        if constexpr (std::is_same_v<T, bool>) {
          if (!value.is_boolean()) { why = "must be true or false"; return false; }
          s.*member = value.get<bool>();
          return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
          if (!value.is_string()) { why = "must be a string"; return false; }
          std::string text = value.get<std::string>();
          if (field.rule == Rule::NonEmpty && text.empty()) { why = "must not be empty"; return false; }
          // An empty address passes unchecked, because empty is how a feature or link is switched
          // off.
          if (field.rule == Rule::Url && !text.empty()) {
            const WebUrlCheck check = CheckWebUrl(text);
            if (!check.ok) { why = "not a usable web address (" + check.reason + ")"; return false; }
          }
          s.*member = std::move(text);
          return true;
        } else if constexpr (std::is_same_v<T, double>) {
          // Whole numbers count as numbers as well, so both 3 and 3.0 fit a double setting.
          if (!value.is_number()) { why = "must be a number"; return false; }
          const double v = value.get<double>();
          // JSON text has no infinity or NaN, but an override can bring one: std::from_chars reads
          // "inf" and "nan" as valid doubles. Without this check, "inf" would pass the Positive
          // rule.
          if (!std::isfinite(v)) { why = "must be a finite number"; return false; }
          if (!InRange(v, field.rule, why)) return false;
          s.*member = v;
          return true;
        } else {
          // The JSON type decides, not the value: 5 is accepted, while 5.0 is stored as a
          // floating-point number and refused.
          if (!value.is_number_integer()) { why = "must be a whole number"; return false; }
          const int64_t v = value.get<int64_t>();
          // The range checks work on the 64-bit value, before the narrowing cast. For an int
          // member, 4294967301 is refused here; cast first, it would typically become 5 and look
          // like a valid redirect count.
          if (std::is_same_v<T, int> && (v < INT32_MIN || v > INT32_MAX)) { why = "out of range"; return false; }
          if (!InRange(v, field.rule, why)) return false;
          s.*member = static_cast<T>(v);
          return true;
        }
      },
      field.member);
}

// The JSON value an override's text stands for, given the field's type.
bool ParseOverride(const Field& field, std::string_view text, nlohmann::json& out, std::string& why) {
  // This settles only the type; the field's rule is left to Assign, which must run on the result.
  // No settings object is at hand, so declval serves to name the member's type without evaluating
  // anything.
  return std::visit(
      [&](auto member) -> bool {
        using T = std::remove_reference_t<decltype(std::declval<ServiceSettings&>().*member)>;
        if constexpr (std::is_same_v<T, bool>) {
          // Case is folded first, so "Yes" and "OFF" work. Unlike ConfigValue::BoolValue, an
          // unrecognised word is an error here and does not count as false.
          std::string t(text);
          for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
          if (t == "true" || t == "1" || t == "yes" || t == "on") { out = true; return true; }
          if (t == "false" || t == "0" || t == "no" || t == "off") { out = false; return true; }
          why = "must be true or false";
          return false;
        } else if constexpr (std::is_same_v<T, std::string>) {
          out = std::string(text);
          return true;
        } else if constexpr (std::is_same_v<T, double>) {
          double v = 0.0;
          auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
          // The number must reach the end of the text: "10" is taken, but "10s", "" and " 10" are
          // refused.
          if (ec != std::errc() || ptr != text.data() + text.size()) { why = "must be a number"; return false; }
          out = v;
          return true;
        } else {
          int64_t v = 0;
          auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
          if (ec != std::errc() || ptr != text.data() + text.size()) { why = "must be a whole number"; return false; }
          out = v;
          return true;
        }
      },
      field.member);
}

}  // namespace

// Members are handled one by one and there is no rollback: those accepted before or after a bad
// one stay set. Members absent from the object keep their current values, so merging again layers
// over the earlier result.
void ServiceSettings::MergeJson(const nlohmann::json& services, std::string_view origin) {
  if (!services.is_object()) {
    Log::Warning(std::string(origin) + ": \"services\" is not an object; service settings keep their defaults");
    return;
  }
  std::string unknownNames;
  size_t unknown = 0;
  for (const auto& [name, value] : services.items()) {
    const Field* field = FindField(name);
    if (field == nullptr) {
      // One line for all of them: a file full of unknown keys must not flood the log.
      if (unknown < kMaxNamedUnknownSettings) {
        // Unknown names come straight from the file, hence PrintableForLog; the names logged
        // further down have matched the table.
        unknownNames += (unknown == 0 ? "services." : ", services.") + PrintableForLog(name);
      }
      ++unknown;
      continue;
    }
    std::string why;
    if (!Assign(*this, *field, value, why)) {
      Log::Warning(std::string(origin) + ": services." + name + " " + why + "; keeping its previous value");
    }
  }
  if (unknown == 1) {
    Log::Warning(std::string(origin) + ": unknown setting " + unknownNames + " ignored");
  } else if (unknown > 1) {
    // With 7 unknown names, five are listed and the line ends in " and 2 more"; with 2 to 5, all
    // are listed and nothing is added.
    std::string more = unknown > kMaxNamedUnknownSettings
                           ? " and " + std::to_string(unknown - kMaxNamedUnknownSettings) + " more"
                           : std::string();
    Log::Warning(std::string(origin) + ": " + std::to_string(unknown) + " unknown settings ignored: " + unknownNames +
                 more);
  }
}

bool ServiceSettings::ApplyOverride(std::string_view key, std::string_view value) {
  std::string_view name = key;
  // Searching backwards from position 0 tests for a prefix only. The 9 is the length of
  // "services.", so "services.houseAdSeconds" and "houseAdSeconds" find the same field.
  if (name.rfind("services.", 0) == 0) name.remove_prefix(9);
  const Field* field = FindField(name);
  if (field == nullptr) {
    Log::Warning("setting override: unknown setting " + PrintableForLog(key));
    return false;
  }
  nlohmann::json parsed;
  std::string why;
  // Assign runs only when parsing succeeded, and whichever step fails has filled `why` for the
  // warning.
  if (!ParseOverride(*field, value, parsed, why) || !Assign(*this, *field, parsed, why)) {
    Log::Warning("setting override: services." + std::string(name) + "=" + PrintableForLog(value) + ": " + why +
                 "; keeping its previous value");
    return false;
  }
  return true;
}

// The result is a copy, so later merges or overrides do not reach it; call this after the last of
// them. A new HTTP setting must be copied here as well to take effect.
HttpSettings ServiceSettings::Http() const {
  HttpSettings http;
  http.connectTimeoutSeconds = httpConnectTimeoutSeconds;
  http.requestTimeoutSeconds = httpRequestTimeoutSeconds;
  http.downloadTimeoutSeconds = httpDownloadTimeoutSeconds;
  http.maxRedirects = httpMaxRedirects;
  http.maxResponseBytes = httpMaxResponseBytes;
  http.maxDownloadBytes = httpMaxDownloadBytes;
  http.caFile = httpCaFile;
  http.streamIdleTimeoutSeconds = httpStreamIdleTimeoutSeconds;
  return http;
}

HouseAdDef ServiceSettings::HouseAd() const {
  HouseAdDef def;
  def.seconds = houseAdSeconds;
  def.available = houseAdAvailable;
  return def;
}

// Each early return hands back untouched defaults after one warning, so a caller gets usable
// settings and needs no error path.
ServiceSettings LoadServiceSettings(const std::filesystem::path& settingsFile) {
  ServiceSettings settings;
  std::error_code ec;
  const std::uintmax_t bytes = std::filesystem::file_size(settingsFile, ec);
  // When the size cannot be read, for instance because the file is missing, control goes on to the
  // open below, which reports the failure.
  if (!ec && bytes > kMaxSettingsFileBytes) {
    Log::Warning(settingsFile.string() + ": larger than " + std::to_string(kMaxSettingsFileBytes) +
                 " bytes; service settings use their defaults");
    return settings;
  }
  std::ifstream in(settingsFile);
  if (!in) {
    Log::Warning(settingsFile.string() + ": cannot read; service settings use their defaults");
    return settings;
  }
  // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
  // test catches.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Warning(settingsFile.string() + ": not a JSON object; service settings use their defaults");
    return settings;
  }
  auto it = doc.find("services");
  if (it == doc.end()) {
    Log::Warning(settingsFile.string() + ": no \"services\" object; service settings use their defaults");
    return settings;
  }
  settings.MergeJson(*it, settingsFile.string());
  return settings;
}

}  // namespace vt
