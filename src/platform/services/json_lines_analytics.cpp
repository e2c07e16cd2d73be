/*
 * Writes each event as one line of JSON to an append-only file and hands the same event to the
 * exporter if there is one. LogEvent builds the line before taking mutex_, which guards the file
 * handle and its rotation. When the file reaches its size limit, it is renamed to the single older
 * file and a new one is begun. A null out_ means recording to file has stopped, while exporting
 * goes on.
 */
#include "platform/services/json_lines_analytics.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/log.h"
#include "platform/services/otlp_log_exporter.h"

namespace vt {

namespace {

std::string UtcTimestamp(std::chrono::system_clock::time_point now) {
  using namespace std::chrono;
  const std::time_t seconds = system_clock::to_time_t(now);
  // The part below a second, which strftime cannot print: 1500 ms after the epoch gives
  // 1970-01-01T00:00:01.500Z.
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

JsonLinesAnalytics::JsonLinesAnalytics(const std::filesystem::path& dataFolder, OtlpLogExporter* exporter,
                                       int64_t maxFileBytes)
    : file_(dataFolder / kFileName), exporter_(exporter), maxFileBytes_(std::max<int64_t>(maxFileBytes, 1)) {
  std::error_code ec;
  // The error is not checked here, because a missing folder makes the fopen below fail, and that
  // is logged.
  std::filesystem::create_directories(dataFolder, ec);
  out_ = std::fopen(file_.c_str(), "ab");
  if (out_ == nullptr) {
    Log::Error("analytics: cannot open " + file_.string() + " for appending: " +
               std::generic_category().message(errno) + "; events of this run are not recorded");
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
  // The ordered type keeps the parameters in the caller's order. A repeated name keeps its first
  // place but takes the last value, and a NaN or infinite number is written as null.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const AnalyticsParameter& p : parameters) {
    std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  }
  nlohmann::ordered_json event;
  event["event"] = std::string(name);
  event["params"] = std::move(params);
  const auto now = std::chrono::system_clock::now();
  event["time"] = UtcTimestamp(now);
  // Replace, not throw, on text that is not UTF-8: an event must never take the game down.
  const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

  {
    std::lock_guard lock(mutex_);
    if (out_ != nullptr) {
      // Flushed per event, so lines already logged survive if the process dies. A failure is
      // logged once per object, not for each event.
      const bool written = std::fwrite(line.data(), 1, line.size(), out_) == line.size() &&
                           std::fputc('\n', out_) != EOF && std::fflush(out_) == 0;
      if (!written && !reportedWriteFailure_) {
        reportedWriteFailure_ = true;
        Log::Error("analytics: writing " + file_.string() + " failed: " + std::generic_category().message(errno));
      }
      // Checked after the write, so a file can pass the limit by part of one line: with a limit of
      // 1000, a 50-byte line at 990 ends at 1040 and then rotates.
      if (written && std::ftell(out_) >= maxFileBytes_) RotateLocked();
    }
  }

  // Runs outside the lock and whether or not the line was written; the exporter gets the same
  // instant as the file.
  if (exporter_ != nullptr) {
    const int64_t nanos =
        std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
    exporter_->Enqueue(name, parameters, nanos);
  }
}

void JsonLinesAnalytics::RotateLocked() {
  // One older file is kept; the one before it goes.
  std::fclose(out_);
  out_ = nullptr;
  std::error_code ec;
  std::filesystem::rename(file_, file_.parent_path() / kRotatedFileName, ec);
  if (ec) Log::Warning("analytics: cannot rotate " + file_.string() + ": " + ec.message() + "; starting it afresh");
  // After a failed rename the full file is still in place, so "wb" empties it; appending would
  // leave it over the limit and rotate again at each event.
  out_ = std::fopen(file_.c_str(), ec ? "wb" : "ab");
  if (out_ == nullptr) {
    Log::Error("analytics: cannot reopen " + file_.string() + ": " + std::generic_category().message(errno) +
               "; later events of this run are not recorded");
  }
}

bool JsonLinesAnalytics::IsWritable() const {
  std::lock_guard lock(mutex_);
  // Turns false when opening or reopening failed; a failed write alone does not change it.
  return out_ != nullptr;
}

}  // namespace vt
