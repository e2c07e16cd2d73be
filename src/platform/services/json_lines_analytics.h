// The desktop's analytics: every event appended as one JSON object per line to analytics.jsonl
// in the user data folder (moved to analytics.1.jsonl, replacing it, once it passes its size
// limit), and handed to the OTLP exporter when a collector is configured.
#pragma once

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

#include "platform/services/analytics.h"

namespace vt {

class OtlpLogExporter;

// Line format (keys in this order):
//   {"event":"ad_impression","params":{"ad_platform":"…","value":0.25},"time":"2025-05-01T12:00:00.123Z"}
// "time" is UTC with milliseconds. Each line is flushed to the file before LogEvent returns.
class JsonLinesAnalytics final : public Analytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kRotatedFileName = "analytics.1.jsonl";
  static constexpr int64_t kDefaultMaxFileBytes = 8 * 1024 * 1024;

  // `exporter` (may be null: nothing is sent) must outlive this object. `maxFileBytes` (> 0) is
  // the size past which the file is rotated.
  explicit JsonLinesAnalytics(const std::filesystem::path& dataFolder, OtlpLogExporter* exporter = nullptr,
                              int64_t maxFileBytes = kDefaultMaxFileBytes);
  ~JsonLinesAnalytics() override;
  JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
  JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

  // Thread-safe: lines from concurrent callers never interleave. An empty name is refused with
  // a warning.
  void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters = {}) override;

  const std::filesystem::path& file() const { return file_; }
  bool IsWritable() const;  // false when the file could not be opened (events are then dropped)

 private:
  void RotateLocked();

  std::filesystem::path file_;
  OtlpLogExporter* exporter_;
  int64_t maxFileBytes_;
  mutable std::mutex mutex_;
  std::FILE* out_ = nullptr;
  bool reportedWriteFailure_ = false;
};

}  // namespace vt
