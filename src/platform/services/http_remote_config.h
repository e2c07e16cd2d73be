// Remote configuration read from a JSON object ({"key": value, …}) at a configured address.
// String values are taken as they are; numbers, booleans, arrays and objects as their compact
// JSON text; null values are left out. Every fetch asks the server, sending the ETag of the last
// answer (If-None-Match), so an unchanged document costs a 304. HTTP 429 is the throttled case
// (until Retry-After). With a store, the last activated values (and the last fetched ones with
// their ETag) are kept there, so an offline start has them.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/net/http_client.h"
#include "platform/services/remote_config.h"
#include "platform/services/service_worker.h"

namespace vt {

class KeyValueStore;

// Arrays and objects nested deeper than this (the document itself is level 1) refuse the document.
constexpr int kMaxRemoteConfigDepth = 64;

// A fetched document's values: a JSON object; strings as they are, other values as their compact
// JSON text, nulls left out. False, with `error` saying why, for anything else.
bool ParseRemoteConfigDocument(std::string_view body, std::map<std::string, std::string>& values, std::string& error);

class HttpRemoteConfig final : public RemoteConfig {
 public:
  // `client` must outlive this object. An empty `url` means "defaults only": fetches succeed at
  // once with no remote values.
  // Store keys of the kept values (JSON objects of text values) and of the last ETag.
  static constexpr const char* kActiveKey = "vt.remoteConfig.active";
  static constexpr const char* kFetchedKey = "vt.remoteConfig.fetched";
  static constexpr const char* kETagKey = "vt.remoteConfig.etag";

  // `store` (may be null: nothing kept across runs) must outlive this object too.
  HttpRemoteConfig(HttpClient& client, std::string url, KeyValueStore* store = nullptr);
  // Cancels fetches in flight; no callback runs after this returns.
  ~HttpRemoteConfig() override;

  void SetDefaults(std::map<std::string, std::string> defaults, Done done) override;
  void Fetch(double cacheExpirationSeconds, Done done) override;
  void Activate(ActivateDone done) override;
  void FetchAndActivate(Done done) override;

  FetchInfo Info() const override;
  std::vector<std::string> Keys() const override;
  ConfigValue GetValue(std::string_view key) const override;

  const std::string& url() const { return url_; }

 private:
  void OnFetched(const HttpResponse& response, uint64_t serial, Done done, bool activate);
  void StartFetch(double cacheExpirationSeconds, Done done, bool activate);
  bool ActivateLocked();
  void Keep(const char* key, const std::map<std::string, std::string>& values);

  HttpClient& client_;
  std::string url_;
  KeyValueStore* store_;

  mutable std::mutex mutex_;
  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> active_;
  std::map<std::string, std::string> fetched_;
  bool hasFetched_ = false;  // fetched_ holds values not activated yet
  std::map<std::string, std::string> lastAnswer_;  // values of the document `etag_` names
  std::string etag_;
  FetchInfo info_;
  std::map<uint64_t, HttpRequestId> inFlight_;  // by our own serial (the id is known only after Get)
  uint64_t nextSerial_ = 1;
  int callbacksOwed_ = 0;  // fetch callbacks that have not finished; the destructor waits for them
  std::condition_variable callbacksDone_;
  bool closing_ = false;

  ServiceWorker worker_{"vt-remote-cfg"};  // last: stopped first
};

}  // namespace vt
