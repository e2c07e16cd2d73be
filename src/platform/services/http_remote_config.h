// Remote configuration read from a JSON object ({"key": value, …}) at a configured address.
// String values are taken as they are; numbers, booleans, arrays and objects as their compact
// JSON text; null values are left out.
#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

#include "platform/net/http_client.h"
#include "platform/services/remote_config.h"
#include "platform/services/service_worker.h"

namespace vt {

class HttpRemoteConfig final : public RemoteConfig {
 public:
  // `client` must outlive this object. An empty `url` means "defaults only": fetches succeed at
  // once with no remote values.
  HttpRemoteConfig(HttpClient& client, std::string url);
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

  HttpClient& client_;
  std::string url_;

  mutable std::mutex mutex_;
  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> active_;
  std::map<std::string, std::string> fetched_;
  bool hasFetched_ = false;  // fetched_ holds values not activated yet
  FetchInfo info_;
  std::map<uint64_t, HttpRequestId> inFlight_;  // by our own serial (the id is known only after Get)
  uint64_t nextSerial_ = 1;
  int callbacksOwed_ = 0;  // fetch callbacks that have not finished; the destructor waits for them
  std::condition_variable callbacksDone_;
  bool closing_ = false;

  ServiceWorker worker_{"vt-remote-cfg"};  // last: stopped first
};

}  // namespace vt
