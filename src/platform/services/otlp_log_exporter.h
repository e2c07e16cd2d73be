// OtlpLogExporter: delivers analytics events to an OpenTelemetry collector as OTLP/HTTP JSON log
// records (POST <collector>/v1/logs), in batches, from a background thread. Every event is first
// written to a queue in its own store file, and removed only once the collector has taken its
// batch, so events made offline go out on a later run and none is sent twice by this process.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/http_client.h"
#include "platform/services/analytics.h"
#include "platform/services/service_worker.h"

namespace vt {

class KeyValueStore;

struct OtlpExporterDef {
  std::string collectorUrl;        // the logs endpoint, "https://collector.example:4318/v1/logs"
  std::filesystem::path queueFile; // the store file of the queue ("analytics_queue.db")
  int batchSize = 50;              // log records per request, >= 1
  double sendIntervalSeconds = 10; // wait after an event (or a failure) before sending, > 0
  double retryMaxSeconds = 300;    // longest wait after failures in a row
  std::string serviceName = "vantrel";
};

// The OTLP/HTTP JSON request body for `records` (each the JSON of one queued event:
// {"event", "params": {…}, "timeUnixNano"}), a plain function for tests and fuzzing.
std::string OtlpLogsBody(const std::vector<nlohmann::ordered_json>& records, std::string_view serviceName);

class OtlpLogExporter {
 public:
  // `client` must outlive this object. Events left in the queue by earlier runs are sent soon.
  OtlpLogExporter(HttpClient& client, OtlpExporterDef def);
  ~OtlpLogExporter();  // waits for a request in flight (its batch stays queued if unanswered)
  OtlpLogExporter(const OtlpLogExporter&) = delete;
  OtlpLogExporter& operator=(const OtlpLogExporter&) = delete;

  // Any thread; the event is on disk when this returns.
  void Enqueue(std::string_view name, const std::vector<AnalyticsParameter>& parameters, int64_t timeUnixNano);

  size_t QueuedCount() const;   // events not yet taken by the collector
  int64_t SentCount() const;    // events the collector took in this run

 private:
  void ScheduleLocked(double seconds);
  void SendBatch();
  void OnAnswer(const HttpResponse& response, std::vector<std::string> keys);

  HttpClient& client_;
  OtlpExporterDef def_;
  std::unique_ptr<KeyValueStore> queue_;

  mutable std::mutex mutex_;
  uint64_t nextSequence_ = 1;
  bool scheduled_ = false;
  bool inFlight_ = false;
  bool closing_ = false;
  HttpRequestId request_ = 0;
  int failures_ = 0;
  int64_t sent_ = 0;

  size_t queued_ = 0;
  std::unique_ptr<ServiceWorker> worker_ = std::make_unique<ServiceWorker>("vt-otlp");
};

}  // namespace vt
