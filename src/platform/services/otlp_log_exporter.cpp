/*
 * Stores each analytics event in a queue file, then posts the queue to a collector in batches.
 * Enqueue writes the event and arms a timer; on the worker, SendBatch reads the front of the queue
 * and posts it; OnAnswer deletes or keeps the batch and arms the next send. scheduled_ and
 * inFlight_, both under mutex_, hold this to one waiting send and one request at a time. A batch
 * leaves the store only after an answer, so events unsent at exit are found by the constructor in
 * the next run.
 */
#include "platform/services/otlp_log_exporter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/core/log.h"
#include "platform/net/web_url.h"
#include "platform/store/key_value_store.h"

namespace vt {

namespace {

constexpr std::string_view kKeyPrefix = "e";  // queue keys: "e" + 20 digits, in order

// Padding to 20 digits, the length of the largest 64-bit number, makes text order equal number
// order: 7 becomes e00000000000000000007 and sorts before 10.
std::string QueueKey(uint64_t sequence) {
  char text[32];
  std::snprintf(text, sizeof text, "e%020llu", static_cast<unsigned long long>(sequence));
  return text;
}

// Reverses QueueKey. A key of another length or prefix, or whose digits do not parse, gives 0,
// which leaves the constructor's next number unchanged.
uint64_t SequenceOf(std::string_view key) {
  uint64_t value = 0;
  if (key.size() != 21 || key.substr(0, 1) != kKeyPrefix) return 0;
  std::from_chars(key.data() + 1, key.data() + key.size(), value);
  return value;
}

nlohmann::ordered_json AnyValue(const nlohmann::ordered_json& v) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  if (v.is_string()) {
    out["stringValue"] = v;
  } else if (v.is_number_integer()) {
    out["intValue"] = std::to_string(v.get<int64_t>());  // 64-bit integers are strings in OTLP JSON
  } else if (v.is_number()) {
    out["doubleValue"] = v;
  } else if (v.is_boolean()) {
    out["boolValue"] = v;
  } else {
    out["stringValue"] = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return out;
}

nlohmann::ordered_json Attribute(std::string key, const nlohmann::ordered_json& value) {
  nlohmann::ordered_json a;
  a["key"] = std::move(key);
  a["value"] = AnyValue(value);
  return a;
}

}  // namespace

// The whole batch shares one resource and one scope. A record without a time gets 0, and params
// that are missing or not an object add no attributes.
std::string OtlpLogsBody(const std::vector<nlohmann::ordered_json>& records, std::string_view serviceName) {
  nlohmann::ordered_json logRecords = nlohmann::ordered_json::array();
  for (const auto& r : records) {
    const std::string name = r.value("event", std::string());
    // Text again, as for intValue: present-day nanosecond times lie far above 2^53, past which a
    // double no longer holds each integer exactly.
    const std::string time = std::to_string(r.value("timeUnixNano", int64_t{0}));
    nlohmann::ordered_json record;
    record["timeUnixNano"] = time;
    record["observedTimeUnixNano"] = time;
    record["severityNumber"] = 9;  // INFO
    record["severityText"] = "INFO";
    record["body"] = AnyValue(name);
    nlohmann::ordered_json attributes = nlohmann::ordered_json::array();
    attributes.push_back(Attribute("event.name", name));
    if (auto params = r.find("params"); params != r.end() && params->is_object()) {
      for (const auto& [key, value] : params->items()) attributes.push_back(Attribute(key, value));
    }
    record["attributes"] = std::move(attributes);
    logRecords.push_back(std::move(record));
  }
  nlohmann::ordered_json scope;
  scope["scope"] = {{"name", "vantrel.analytics"}};
  scope["logRecords"] = std::move(logRecords);
  nlohmann::ordered_json resource;
  resource["resource"]["attributes"] = nlohmann::ordered_json::array({Attribute("service.name", std::string(serviceName))});
  resource["scopeLogs"] = nlohmann::ordered_json::array({std::move(scope)});
  nlohmann::ordered_json body;
  body["resourceLogs"] = nlohmann::ordered_json::array({std::move(resource)});
  // Event names and texts may hold invalid UTF-8; the replace handler substitutes a character
  // where dump would otherwise throw.
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

OtlpLogExporter::OtlpLogExporter(HttpClient& client, OtlpExporterDef def) : client_(client), def_(std::move(def)) {
  // With a batch size of 0, SendBatch would stop before its first record and nothing would ever
  // leave.
  def_.batchSize = std::max(def_.batchSize, 1);
  def_.sendIntervalSeconds = std::max(def_.sendIntervalSeconds, 0.001);
  queue_ = KeyValueStore::Open(def_.queueFile);
  const auto entries = queue_->Entries();
  // Numbering goes on after the highest stored key, so new events neither overwrite old ones nor
  // sort before them: with 5 and 9 left over, the next is 10.
  for (const auto& [key, value] : entries) nextSequence_ = std::max(nextSequence_, SequenceOf(key) + 1);
  queued_ = entries.size();
  if (!entries.empty()) {
    Log::Info("analytics: " + std::to_string(entries.size()) + " events of earlier runs wait for the collector");
    std::lock_guard lock(mutex_);
    ScheduleLocked(0.0);
  }
}

// closing_ stops new timers, and once the worker is gone SendBatch can start no request, so
// request_ read after that is the last one. The cancel is made without the mutex because the
// callback it waits for, OnAnswer, takes it.
OtlpLogExporter::~OtlpLogExporter() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  worker_.reset();  // a send being started finishes starting; later ones are dropped
  HttpRequestId request = 0;
  {
    std::lock_guard lock(mutex_);
    request = request_;
  }
  client_.Cancel(request);  // its callback finishes before this returns; the batch stays queued
}

// The number is taken and the event written under one hold of the mutex, so numbers follow the
// order of storing. Of two parameters with the same name the later wins. During shutdown an event
// is still stored but arms no timer.
void OtlpLogExporter::Enqueue(std::string_view name, const std::vector<AnalyticsParameter>& parameters,
                              int64_t timeUnixNano) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const AnalyticsParameter& p : parameters) {
    std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  }
  nlohmann::ordered_json record;
  record["event"] = std::string(name);
  record["params"] = std::move(params);
  record["timeUnixNano"] = timeUnixNano;
  const std::string text = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::lock_guard lock(mutex_);
  queue_->SetString(QueueKey(nextSequence_++), text);
  ++queued_;
  if (closing_) return;
  const bool full = queued_ >= static_cast<size_t>(def_.batchSize);
  ScheduleLocked(full && failures_ == 0 ? 0.0 : def_.sendIntervalSeconds);
}

size_t OtlpLogExporter::QueuedCount() const {
  std::lock_guard lock(mutex_);
  return queued_;
}

int64_t OtlpLogExporter::SentCount() const {
  std::lock_guard lock(mutex_);
  return sent_;
}

// Does nothing while a timer is set or a request is out. No event is stranded by that, since
// SendBatch reads the queue afresh and OnAnswer schedules again while events remain.
void OtlpLogExporter::ScheduleLocked(double seconds) {
  if (scheduled_ || inFlight_ || closing_) return;
  scheduled_ = true;
  if (worker_) worker_->PostAfter(seconds, [this] { SendBatch(); });
}

// The batch stays in the store while it is out; the keys travel with the callback so that OnAnswer
// deletes exactly what was sent.
void OtlpLogExporter::SendBatch() {
  std::vector<std::string> keys;
  std::vector<nlohmann::ordered_json> records;
  {
    std::lock_guard lock(mutex_);
    scheduled_ = false;
    if (inFlight_ || closing_) return;
    for (const auto& [key, value] : queue_->Entries()) {
      if (records.size() >= static_cast<size_t>(def_.batchSize)) break;
      // With exceptions switched off, bad text gives a discarded value. Such an entry is deleted,
      // or it would be met again at each send.
      nlohmann::ordered_json record = nlohmann::ordered_json::parse(value, nullptr, false);
      if (record.is_discarded() || !record.is_object()) {
        Log::Warning("analytics: a damaged queued event was dropped");
        queue_->DeleteKey(key);
        --queued_;
        continue;
      }
      keys.push_back(key);
      records.push_back(std::move(record));
    }
    if (records.empty()) return;
    inFlight_ = true;
  }
  // Posted without the mutex, since OnAnswer takes it and may run before PostJson returns.
  const HttpRequestId id = client_.PostJson(def_.collectorUrl, OtlpLogsBody(records, def_.serviceName),
                                            [this, keys = std::move(keys)](HttpResponse response) mutable {
                                              OnAnswer(response, std::move(keys));
                                            });
  std::lock_guard lock(mutex_);
  // If the answer has already come, inFlight_ is false and storing the id would leave request_
  // naming a finished request.
  if (inFlight_) request_ = id;
}

void OtlpLogExporter::OnAnswer(const HttpResponse& response, std::vector<std::string> keys) {
  std::lock_guard lock(mutex_);
  inFlight_ = false;
  request_ = 0;
  if (response.error == HttpError::Cancelled) return;  // shutting down: the batch stays queued
  // A 4xx other than 408 and 429 is a refusal that no retry mends: the batch is dropped.
  const bool refused = response.error == HttpError::HttpStatus && response.status >= 400 && response.status < 500 &&
                       response.status != 408 && response.status != 429;
  if (response.ok() || refused) {
    for (const std::string& key : keys) queue_->DeleteKey(key);
    // The counts are unsigned; taking the smaller keeps queued_ from wrapping below zero.
    queued_ -= std::min(queued_, keys.size());
    if (response.ok()) {
      sent_ += static_cast<int64_t>(keys.size());
    } else {
      Log::Error("analytics: the collector refused " + std::to_string(keys.size()) + " events: " + response.errorText +
                 "; they are dropped");
    }
    failures_ = 0;
    // The rest goes without a pause: a backlog of 120 in batches of 50 leaves as 50, 50 and 20.
    if (queued_ > 0) ScheduleLocked(0.0);
    return;
  }
  ++failures_;
  // Doubles with each failure in a row: with the defaults 10, 20, 40, 80, 160 and then 300 s,
  // where 320 meets the limit. Capping the exponent at 16 keeps the power bounded during a long
  // outage.
  const double wait = std::min(def_.retryMaxSeconds, def_.sendIntervalSeconds * std::pow(2.0, std::min(failures_ - 1, 16)));
  // Logged for the first failure in a row only, so a long outage does not fill the log.
  if (failures_ == 1) {
    Log::Warning("analytics: collector " + PrintableForLog(def_.collectorUrl) + " not reached (" + response.errorText +
                 "); events stay queued");
  }
  ScheduleLocked(wait);
}

}  // namespace vt
