// The desktop's analytics: every event appended as one JSON object per line to analytics.jsonl
// in the user data folder, and sent to a collector when one is configured.
#pragma once

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

#include "platform/services/analytics.h"

namespace vt {

class HttpClient;

// Line format (keys in this order):
//   {"event":"ad_impression","params":{"ad_platform":"…","value":0.25},"time":"2025-05-01T12:00:00.123Z"}
// "time" is UTC with milliseconds. Each line is flushed to the file before LogEvent returns.
class JsonLinesAnalytics final : public Analytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  // `client` (may be null) must outlive this object; with it and a non-empty `collectorUrl`,
  // each line is also POSTed there as a JSON body in the background; failures are only logged.
  JsonLinesAnalytics(const std::filesystem::path& dataFolder, HttpClient* client = nullptr,
                     std::string collectorUrl = {});
  ~JsonLinesAnalytics() override;
  JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
  JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

  // Thread-safe: lines from concurrent callers never interleave. An empty name is refused with
  // a warning.
  void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters = {}) override;

  const std::filesystem::path& file() const { return file_; }
  bool IsWritable() const;  // false when the file could not be opened (events are then dropped)

 private:
  std::filesystem::path file_;
  HttpClient* client_;
  std::string collectorUrl_;
  mutable std::mutex mutex_;
  std::FILE* out_ = nullptr;
  bool reportedWriteFailure_ = false;
};

}  // namespace vt
