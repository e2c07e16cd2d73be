#include "platform/services/json_lines_analytics.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "platform/net/web_url.h"

namespace vt {

namespace {

std::string UtcTimestamp() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char buffer[40];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &utc);
  char out[48];
  std::snprintf(out, sizeof out, "%s.%03dZ", buffer, static_cast<int>(millis));
  return out;
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(const std::filesystem::path& dataFolder, HttpClient* client,
                                       std::string collectorUrl)
    : file_(dataFolder / kFileName), client_(client), collectorUrl_(std::move(collectorUrl)) {
  std::error_code ec;
  std::filesystem::create_directories(dataFolder, ec);
  out_ = std::fopen(file_.c_str(), "ab");
  if (out_ == nullptr) {
    Log::Error("analytics: cannot open " + file_.string() + " for appending: " +
               std::generic_category().message(errno) + "; events of this run are not recorded");
  }
  if (!collectorUrl_.empty() && client_ == nullptr) {
    Log::Warning("analytics: collector " + PrintableForLog(collectorUrl_) + " set but no HTTP client; not sending");
  }
}

JsonLinesAnalytics::~JsonLinesAnalytics() {
  std::lock_guard lock(mutex_);
  if (out_ != nullptr) std::fclose(out_);
  out_ = nullptr;
}

void JsonLinesAnalytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
  if (name.empty()) {
    Log::Warning("analytics: event without a name refused");
    return;
  }
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const AnalyticsParameter& p : parameters) {
    std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  }
  nlohmann::ordered_json event;
  event["event"] = std::string(name);
  event["params"] = std::move(params);
  event["time"] = UtcTimestamp();
  // Replace, not throw, on text that is not UTF-8: an event must never take the game down.
  const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

  {
    std::lock_guard lock(mutex_);
    if (out_ != nullptr) {
      const bool written = std::fwrite(line.data(), 1, line.size(), out_) == line.size() &&
                           std::fputc('\n', out_) != EOF && std::fflush(out_) == 0;
      if (!written && !reportedWriteFailure_) {
        reportedWriteFailure_ = true;
        Log::Error("analytics: writing " + file_.string() + " failed: " + std::generic_category().message(errno));
      }
    }
  }

  if (client_ != nullptr && !collectorUrl_.empty()) {
    client_->PostJson(collectorUrl_, line, [event = std::string(name)](HttpResponse response) {
      if (!response.ok() && response.error != HttpError::Cancelled) {
        Log::Warning("analytics: collector did not take event " + PrintableForLog(event) + ": " + response.errorText);
      }
    });
  }
}

bool JsonLinesAnalytics::IsWritable() const {
  std::lock_guard lock(mutex_);
  return out_ != nullptr;
}

}  // namespace vt
