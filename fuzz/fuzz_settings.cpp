// Fuzz target: the settings loader. The input is a settings file (its "services" object is
// merged over the defaults); its first line is also tried as a --set override KEY=VALUE.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/services/service_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    vt::Log::SetEcho(vt::Log::Echo::Silent);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  vt::ServiceSettings settings;
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_object()) {
    if (auto it = doc.find("services"); it != doc.end()) settings.MergeJson(*it, "fuzz.json");
  }
  const std::string_view line = text.substr(0, text.find('\n'));
  if (const size_t eq = line.find('='); eq != std::string_view::npos) {
    settings.ApplyOverride(line.substr(0, eq), line.substr(eq + 1));
  }
  settings.Http();
  settings.HouseAd();
  return 0;
}
