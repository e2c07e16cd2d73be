// Fuzz target: the push relay's stream lines. The input is a piece of the stream; each line of it
// goes to the line parser as the stream hands it over.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/log.h"
#include "platform/net/web_url.h"
#include "platform/services/push_relay_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    vt::Log::SetEcho(vt::Log::Echo::Silent);
    return true;
  }();
  (void)quiet;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (!rest.empty()) {
    const size_t newline = rest.find('\n');
    const std::string_view line = rest.substr(0, newline);
    rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    const vt::PushLine parsed = vt::ParsePushLine(line);
    // A message, a refusal, or neither (a blank line or a stream event): never both.
    if (parsed.message && !parsed.error.empty()) std::abort();
    // Only a web address survives as the message's link.
    if (parsed.message && !parsed.message->link.empty() && !vt::CheckWebUrl(parsed.message->link).ok) std::abort();
  }
  return 0;
}
