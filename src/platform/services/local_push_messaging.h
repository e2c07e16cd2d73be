// The desktop's push messaging: no server pushes to a desktop, so the dependency check always
// succeeds, the registration token is made once and kept in the user data folder, topic
// subscriptions are recorded and logged, and messages arrive only through InjectMessage (tools,
// tests, a future command-line flag).
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "platform/services/push_messaging.h"
#include "platform/services/service_worker.h"

namespace vt {

class LocalPushMessaging final : public PushMessaging {
 public:
  static constexpr const char* kTokenFileName = "push_token";

  // An empty `dataFolder` keeps the token in memory for this run only.
  explicit LocalPushMessaging(std::filesystem::path dataFolder);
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
  void RequestPermission(Done done) override;  // granted at once: a desktop needs no permission

  // Delivers `message` to the message listeners on the worker thread.
  void InjectMessage(PushMessage message);

  std::set<std::string> Topics() const;
  // The token, made (and stored) now if there is none yet. Any thread.
  std::string Token();

 private:
  std::string TokenLocked();
  void AnnounceTokenLocked();

  std::filesystem::path tokenFile_;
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
