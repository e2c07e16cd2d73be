/*
 * Fetches the remote configuration and runs push messaging, keeping worker-thread callbacks apart
 * from scene state. Start claims the single instance, builds a shared Hub and launches both
 * chains. The configuration chain sets defaults, fetches, checks the result and applies it; it
 * returns through ExecuteOnMainThread between steps, so it advances only while Update drains that
 * queue. The messaging chain starts on a worker thread: its callbacks hold the Hub weakly, lock it
 * and act only while its owner is set. OnDestroy clears the owner under the same lock, which shuts
 * out later callbacks.
 */
#include "services/service_control.h"

#include <chrono>
#include <ctime>
#include <map>
#include <mutex>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/net/web_url.h"
#include "platform/services/attribution.h"
#include "platform/services/push_messaging.h"
#include "platform/services/remote_config.h"
#include "platform/services/service_system.h"
#include "services/ombrelcrossinstall.h"

namespace vantrel {

vt::Ref<ServiceControl> ServiceControl::instance;

// What the messaging callbacks share with the component. They run on worker threads, so they
// reach the component only under the lock, and only while it lives.
struct ServiceControl::Hub {
  // Recursive because one thread can lock it twice: the token listener takes it, then calls
  // OnTokenReceived, which takes it again to copy self. A plain mutex would deadlock there.
  std::recursive_mutex mutex;
  ServiceControl* owner = nullptr;  // null once the component is gone
  vt::Ref<ServiceControl> self;     // copied (never read) off the main thread
  vt::PushMessaging* push = nullptr;
  std::string topic;
  // In both ids 0 means "not registered"; InitializeMessaging fills them and OnDestroy removes
  // only those that are not 0.
  vt::PushMessaging::ListenerId messageListener = 0;
  vt::PushMessaging::ListenerId tokenListener = 0;
};

namespace {

// Server-given text on one log line: control characters escaped so it cannot forge lines.
std::string Shown(std::string_view text) { return vt::PrintableForLog(text, 4000); }

// The throttling end as a UTC date and time ("2026-12-25 10:41:08 UTC").
std::string DateTimeText(std::chrono::system_clock::time_point when) {
  // gmtime_r writes into the caller's struct, so threads share no static buffer. The text takes 23
  // characters plus the terminator, which fits the 40.
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return text;
}

}  // namespace

// May claim the instance before that component's Start has run. Start accepts this, since it gives
// way only to a different instance.
ServiceControl* ServiceControl::Instance(vt::Scene& scene) {
  if (!instance) instance = scene.FindObjectOfType<ServiceControl>(true);
  return instance.Get();
}

// Only detects a duplicate; the claim is made in Start or Instance(). Two components that both
// wake while the instance is unset pass this test, and the second to start is caught by the same
// test there.
void ServiceControl::Awake() {
  if (instance && instance != this) {
    isDuplicate_ = true;
    scene().Destroy(gameObject());
  }
}

void ServiceControl::Start() {
  if (isDuplicate_) return;
  if (instance && instance != this) {
    isDuplicate_ = true;
    scene().Destroy(gameObject());
    return;
  }
  instance = this;
  auto& services = scene().GetOrAddSystem<vt::ServiceSystem>();
  // The Hub is filled before the dependency check is launched, because the check's callback may
  // use it from another thread at once.
  hub_ = std::make_shared<Hub>();
  hub_->owner = this;
  hub_->self = this;
  hub_->push = services.pushMessaging;
  hub_->topic = topic.empty() ? services.appIdentifier : topic;

  // Comes before the test for a push service, so a run without messaging still fetches its
  // configuration.
  FetchData();

  if (hub_->push == nullptr) {
    vt::Log::Warning("ServiceControl: no push messaging service in this run");
    return;
  }
  // Weak, so a pending check does not keep the Hub alive. The callback holds the lock through
  // InitializeMessaging: OnDestroy either waits until both listener ids are stored and then
  // removes them, or clears the owner first and nothing gets registered.
  std::weak_ptr<Hub> weakHub = hub_;
  hub_->push->CheckAndFixDependencies([weakHub](vt::DependencyStatus status) {
    std::shared_ptr<Hub> hub = weakHub.lock();
    if (!hub) return;
    std::lock_guard lock(hub->mutex);
    if (hub->owner == nullptr) return;
    hub->owner->dependencyStatus.store(status);
    if (status == vt::DependencyStatus::Available) {
      hub->owner->InitializeMessaging();
    } else {
      vt::Log::Error("Could not resolve all dependencies: " + std::string(vt::DependencyStatusName(status)));
    }
  });
}

void ServiceControl::Update() {
  if (isDuplicate_) return;
  ExecuteOnMainThread->Drain();
}

// A duplicate, or a component destroyed before its Start, has no Hub and skips the first part. The
// instance is released only by its holder, so a dying duplicate leaves the real one in place.
void ServiceControl::OnDestroy() {
  if (hub_) {
    std::lock_guard lock(hub_->mutex);  // waits for a handler that is running
    if (hub_->push != nullptr) {
      if (hub_->messageListener != 0) hub_->push->RemoveMessageListener(hub_->messageListener);
      if (hub_->tokenListener != 0) hub_->push->RemoveTokenListener(hub_->tokenListener);
    }
    hub_->owner = nullptr;
  }
  if (instance == this) instance.Reset();
}

void ServiceControl::FetchData() {
  vt::RemoteConfig* config = scene().GetOrAddSystem<vt::ServiceSystem>().remoteConfig;
  std::map<std::string, std::string> defaults{{kAdInhouseKey, ""}};
  vt::Log::Info("Fetching data...");
  if (config == nullptr) {
    vt::Log::Warning("ServiceControl: no remote configuration service in this run");
    return;
  }
  // The callbacks below may outlive the component. They hold the queue weakly and the component as
  // a Ref, and look at the component only inside queued actions, which run on the main thread.
  std::weak_ptr<MainThreadQueue> queue = ExecuteOnMainThread;
  vt::Ref<ServiceControl> self(this);
  config->SetDefaults(std::move(defaults), [queue, self, config](vt::ServiceTaskResult) {
    auto q = queue.lock();
    if (!q) return;
    // Back on the main thread: ask the server every time (cache expiry 0).
    q->Enqueue([queue, self, config] {
      if (!self) return;
      config->Fetch(0.0, [queue, self](vt::ServiceTaskResult result) {
        if (auto q2 = queue.lock()) {
          q2->Enqueue([self, result] {
            if (ServiceControl* control = self.Get()) control->FetchComplete(result);
          });
        }
      });
    });
  });
}

// The task's status is only logged; what follows depends on the service's own Info(). Success
// alone leads on to ApplyFetched, through the queue. Any other outcome ends the chain until
// FetchData is called again.
void ServiceControl::FetchComplete(const vt::ServiceTaskResult& task) {
  switch (task.status) {
    case vt::ServiceTaskResult::Status::Cancelled: vt::Log::Info("Fetch canceled."); break;
    case vt::ServiceTaskResult::Status::Faulted: vt::Log::Info("Fetch encountered an error."); break;
    case vt::ServiceTaskResult::Status::Completed: vt::Log::Info("Fetch completed successfully!"); break;
  }
  vt::RemoteConfig* config = scene().GetOrAddSystem<vt::ServiceSystem>().remoteConfig;
  if (config == nullptr) return;
  const vt::FetchInfo info = config->Info();
  switch (info.status) {
    case vt::LastFetchStatus::Success: {
      vt::Ref<ServiceControl> self(this);
      ExecuteOnMainThread->Enqueue([self] {
        if (ServiceControl* control = self.Get()) control->ApplyFetched();
      });
      return;
    }
    case vt::LastFetchStatus::Failure:
      if (info.failureReason == vt::FetchFailureReason::Throttled) {
        vt::Log::Info("Fetch throttled until " + DateTimeText(info.throttledEndTime));
      } else if (info.failureReason == vt::FetchFailureReason::Error) {
        vt::Log::Info("Fetch failed for unknown reason");
      }
      return;
    case vt::LastFetchStatus::Pending: vt::Log::Info("Latest Fetch call still pending."); return;
    case vt::LastFetchStatus::NoFetchYet: return;
  }
}

void ServiceControl::ApplyFetched() {
  vt::RemoteConfig* config = scene().GetOrAddSystem<vt::ServiceSystem>().remoteConfig;
  if (config == nullptr) return;
  // Activation has to precede the loop, so that the keys and values read there are the ones just
  // fetched.
  config->Activate(nullptr);  // in force when it returns; its completion is not waited for
  for (const std::string& key : config->Keys()) {
    vt::Log::Info("key: " + Shown(key));
    // Every key is logged, but only this one is acted on, and an empty value never reaches
    // InitCrossAds.
    if (key != kAdInhouseKey) continue;
    const std::string value = config->GetValue(key).StringValue();
    if (value.empty()) continue;
    if (Ombrelcrossinstall* cross = Ombrelcrossinstall::instance.Get()) cross->InitCrossAds(value);
  }
}

// Called from the dependency check with the Hub's mutex held. Both listeners are added before the
// subscription and the permission request, so a message or token that follows from either finds
// its handler in place. The completions of those two requests capture nothing, so they do not
// depend on the component still existing.
void ServiceControl::InitializeMessaging() {
  vt::PushMessaging* push = hub_->push;
  push->SetTokenRegistrationOnInitEnabled(false);
  std::weak_ptr<Hub> weakHub = hub_;
  hub_->messageListener = push->AddMessageListener([weakHub](const vt::PushMessage& message) {
    std::shared_ptr<Hub> hub = weakHub.lock();
    if (!hub) return;
    std::lock_guard lock(hub->mutex);
    if (hub->owner != nullptr) hub->owner->OnMessageReceived(message.from, message);
  });
  hub_->tokenListener = push->AddTokenListener([weakHub](const std::string& token) {
    std::shared_ptr<Hub> hub = weakHub.lock();
    if (!hub) return;
    std::lock_guard lock(hub->mutex);
    if (hub->owner != nullptr) hub->owner->OnTokenReceived("", token);
  });
  push->Subscribe(hub_->topic, [](vt::ServiceTaskResult task) { LogTaskCompletion(task, "SubscribeAsync"); });
  vt::Log::Info("Messaging initialized");
  push->RequestPermission([](vt::ServiceTaskResult task) { LogTaskCompletion(task, "RequestPermissionAsync"); });
}

bool ServiceControl::LogTaskCompletion(const vt::ServiceTaskResult& task, std::string_view operation) {
  const std::string op(operation);
  switch (task.status) {
    case vt::ServiceTaskResult::Status::Cancelled: vt::Log::Info(op + " canceled."); return false;
    case vt::ServiceTaskResult::Status::Faulted:
      vt::Log::Info(op + " encounted an error.");
      for (const vt::ServiceError& error : task.errors) {
        // Code "7" with text "denied" logs "Error.7: denied"; without a code the text stands
        // alone.
        const std::string prefix = error.code.empty() ? std::string() : "Error." + error.code + ": ";
        vt::Log::Info(prefix + error.text);
      }
      return false;
    case vt::ServiceTaskResult::Status::Completed: vt::Log::Info(op + " completed"); return true;
  }
  return false;
}

// The message listener calls this under the Hub's lock, so OnDestroy waits for it to finish. Parts
// the message lacks are left out of the log.
void ServiceControl::OnMessageReceived(std::string_view sender, const vt::PushMessage& e) {
  vt::Log::Info("Received a new message");
  if (e.notification) {
    vt::Log::Info("title: " + Shown(e.notification->title));
    vt::Log::Info("body: " + Shown(e.notification->body));
  }
  if (!sender.empty()) vt::Log::Info("from: " + Shown(sender));
  if (!e.link.empty()) vt::Log::Info("link: " + Shown(e.link));
  if (!e.data.empty()) {
    vt::Log::Info("data:");
    for (const auto& [key, value] : e.data) vt::Log::Info("  " + Shown(key) + ": " + Shown(value));
  }
}

void ServiceControl::OnTokenReceived(std::string_view /*sender*/, const std::string& token) {
  // The token identifies the device: it is handed on, never logged.
  vt::Log::Info("Received Registration Token");
  // Copies the Ref kept in the Hub instead of making one from this, because off the main thread a
  // Ref may only be copied.
  vt::Ref<ServiceControl> self;
  if (hub_) {
    std::lock_guard lock(hub_->mutex);
    self = hub_->self;
  }
  // The attribution service is looked up through the scene, so that waits for the main thread. The
  // action resolves the Ref when it runs and drops the token if the component is gone.
  ExecuteOnMainThread->Enqueue([self, token] {
    ServiceControl* control = self.Get();
    if (control == nullptr) return;
    if (vt::Attribution* attribution = control->scene().GetOrAddSystem<vt::ServiceSystem>().attribution) {
      attribution->SetPushToken(token);
    }
  });
}

}  // namespace vantrel
