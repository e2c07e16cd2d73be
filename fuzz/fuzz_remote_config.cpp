// Fuzz target: the remote configuration document (the body of a fetch answer). The values it
// yields are kept in the store as one JSON object of text values, so they must survive that trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/services/http_remote_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    vt::Log::SetEcho(vt::Log::Echo::Silent);
    return true;
  }();
  (void)quiet;
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  std::map<std::string, std::string> values;
  std::string error;
  const bool ok = vt::ParseRemoteConfigDocument(body, values, error);
  if (ok != error.empty()) std::abort();
  if (!ok) return 0;
  const std::string kept = nlohmann::json(values).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  const nlohmann::json back = nlohmann::json::parse(kept, nullptr, false);
  if (!back.is_object() || back.size() != values.size()) std::abort();
  for (const auto& [key, value] : values) {
    const auto it = back.find(key);
    if (it == back.end() || !it->is_string() || it->get<std::string>() != value) std::abort();
  }
  return 0;
}
