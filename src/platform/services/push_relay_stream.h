// PushRelayStream: one topic's messages from a self-hosted push relay, read as a long-lived HTTP
// stream of one JSON object per line (the "<relay>/<topic>/json" form such relays serve). Lines
// that are not messages (open, keepalive) are skipped; garbage is refused line by line; a dropped
// stream is opened again after a back-off that doubles up to a limit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/net/http_client.h"
#include "platform/services/push_messaging.h"
#include "platform/services/service_worker.h"

namespace vt {

// One stream line. A message event gives a PushMessage; "open" and "keepalive" events give none
// with `error` empty; anything else gives none with `error` saying what is wrong. A link that is
// not an http/https address is dropped from the message (noted in `warning`).
struct PushLine {
  std::optional<PushMessage> message;
  std::string error;
  std::string warning;
};
PushLine ParsePushLine(std::string_view line);

class PushRelayStream {
 public:
  static constexpr size_t kMaxLineBytes = 64 * 1024;  // a longer line drops the connection

  using OnMessage = std::function<void(PushMessage)>;  // runs on the HTTP worker thread

  // `client` must outlive this object. `url` is the topic's stream address.
  PushRelayStream(HttpClient& client, std::string url, double reconnectMaxSeconds, OnMessage onMessage);
  ~PushRelayStream();  // stops; no callback runs after this returns
  PushRelayStream(const PushRelayStream&) = delete;
  PushRelayStream& operator=(const PushRelayStream&) = delete;

  void Start();
  void Stop();

  const std::string& url() const { return url_; }
  int connectionsMade() const;  // streams opened so far (tests)

 private:
  void Connect();
  bool OnData(std::string_view piece);  // false: drop the connection
  void OnEnded(const HttpResponse& response);

  HttpClient& client_;
  std::string url_;
  double reconnectMaxSeconds_;
  OnMessage onMessage_;

  mutable std::mutex mutex_;
  bool running_ = false;
  HttpRequestId request_ = 0;
  uint64_t generation_ = 0;  // connection number; a late callback of an older one is ignored
  uint64_t endedGeneration_ = 0;  // the last connection whose end was reported
  std::mutex lineMutex_;
  std::string line_;         // the line being received (under lineMutex_)
  bool heardFromServer_ = false;  // this connection delivered a valid line
  int failures_ = 0;         // connections in a row that ended without one
  int connections_ = 0;

  ServiceWorker worker_{"vt-push-relay"};  // last: stopped first
};

}  // namespace vt
