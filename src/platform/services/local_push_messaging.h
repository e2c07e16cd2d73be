// The desktop's push messaging: the dependency check always succeeds, the registration token (an
// install id) is made once and kept in the user data folder, and topic subscriptions are
// recorded. With a relay address, each subscribed topic's messages are streamed from the relay
// (PushRelayStream); without one nothing is pushed and messages arrive only through
// InjectMessage (tools, tests). Notification permission is a setting.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/services/push_messaging.h"
#include "platform/services/push_relay_stream.h"
#include "platform/services/service_worker.h"

namespace vt {

class HttpClient;

struct PushRelaySettings {
  HttpClient* client = nullptr;     // must outlive the messaging; null: no relay
  std::string relayUrl;             // "https://push.example"; topics stream from <relayUrl>/<topic>/json
  double reconnectMaxSeconds = 60;  // longest back-off between reconnects
  bool notificationsAllowed = true; // the answer to RequestPermission
};

class LocalPushMessaging final : public PushMessaging {
 public:
  static constexpr const char* kTokenFileName = "push_token";

  // An empty `dataFolder` keeps the token in memory for this run only.
  explicit LocalPushMessaging(std::filesystem::path dataFolder, PushRelaySettings relay = {});
  ~LocalPushMessaging() override;  // no callback runs after this returns

  void CheckAndFixDependencies(DependencyDone done) override;
  void SetTokenRegistrationOnInitEnabled(bool enabled) override;
  ListenerId AddMessageListener(MessageListener listener) override;
  void RemoveMessageListener(ListenerId id) override;
  ListenerId AddTokenListener(TokenListener listener) override;
  void RemoveTokenListener(ListenerId id) override;
  // Topic names follow the usual rule: 1 to 900 characters of [A-Za-z0-9-_.~%]; anything else
  // faults with the error code "InvalidTopicName".
  void Subscribe(std::string topic, Done done) override;
  // Granted or refused at once, as the settings say (faults with "PermissionDenied").
  void RequestPermission(Done done) override;

  // Delivers `message` to the message listeners on the worker thread.
  void InjectMessage(PushMessage message);

  std::set<std::string> Topics() const;
  // The token, made (and stored) now if there is none yet. Any thread.
  std::string Token();

 private:
  std::string TokenLocked();
  void AnnounceTokenLocked();

  std::filesystem::path tokenFile_;
  PushRelaySettings relay_;
  std::map<std::string, std::unique_ptr<PushRelayStream>> streams_;  // by topic (under mutex_)
  mutable std::mutex mutex_;
  std::string token_;
  bool tokenAnnounced_ = false;  // listeners have been told the token
  bool registrationOnInit_ = true;
  std::set<std::string> topics_;
  std::map<ListenerId, MessageListener> messageListeners_;
  std::map<ListenerId, TokenListener> tokenListeners_;
  ListenerId nextListener_ = 1;

  ServiceWorker worker_{"vt-push"};  // last: stopped first
};

}  // namespace vt
