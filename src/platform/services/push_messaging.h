// The push messaging service: topic subscription, notification permission, the device's
// registration token and incoming messages. Every callback comes from the service's worker
// thread, never the caller's.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/services/dependency_status.h"
#include "platform/services/service_task.h"

namespace vt {

struct PushNotification {
  std::string title;
  std::string body;
};

struct PushMessage {
  std::string from;                             // sender; empty when unknown
  std::string messageId;
  std::optional<PushNotification> notification; // absent for data-only messages
  std::string link;                             // empty when the message carries none
  std::map<std::string, std::string> data;      // data pairs, may be empty
};

class PushMessaging {
 public:
  using ListenerId = uint64_t;  // 0 is never a listener
  using MessageListener = std::function<void(const PushMessage&)>;
  using TokenListener = std::function<void(const std::string& token)>;
  using DependencyDone = std::function<void(DependencyStatus)>;
  using Done = std::function<void(ServiceTaskResult)>;

  virtual ~PushMessaging() = default;

  // Checks (and where possible repairs) what the messaging and remote configuration services
  // need on this device.
  virtual void CheckAndFixDependencies(DependencyDone done) = 0;

  // Whether a registration token is made as soon as a token listener is added (true), or only
  // when the app first subscribes or asks for permission (false).
  virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;

  virtual ListenerId AddMessageListener(MessageListener listener) = 0;
  virtual void RemoveMessageListener(ListenerId id) = 0;
  // A listener added after the token is known hears it at once (on the worker thread).
  virtual ListenerId AddTokenListener(TokenListener listener) = 0;
  virtual void RemoveTokenListener(ListenerId id) = 0;

  virtual void Subscribe(std::string topic, Done done) = 0;
  virtual void RequestPermission(Done done) = 0;
};

}  // namespace vt
