// ServiceControl: reads the game's remote configuration at start-up and hands "ad_inhouse" (the
// promoted games) to the cross-promotion, and starts push messaging: it subscribes to the app's
// topic, asks for notification permission, logs incoming messages and passes the push token to
// the attribution service. Service callbacks arrive on worker threads; what reaches game state
// goes through ExecuteOnMainThread, drained every frame.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/services/dependency_status.h"
#include "platform/services/service_task.h"
#include "services/main_thread_queue.h"

namespace vt {
class Scene;
struct PushMessage;
}  // namespace vt

namespace vantrel {

class ServiceControl : public vt::Component {
 public:
  static constexpr const char* kAdInhouseKey = "ad_inhouse";

  static vt::Ref<ServiceControl> instance;
  // The single instance, else the first ServiceControl in `scene` (which then becomes it).
  static ServiceControl* Instance(vt::Scene& scene);

  // ---- template fields ----
  std::string topic;  // the push topic; empty: the app identifier the app hands over

  // ---- runtime state ----
  // Result of the start-up dependency check (written on a worker thread).
  std::atomic<vt::DependencyStatus> dependencyStatus{vt::DependencyStatus::UnavailableOther};
  std::shared_ptr<MainThreadQueue> ExecuteOnMainThread = std::make_shared<MainThreadQueue>();

  // Sets the defaults and fetches the remote configuration; the result is applied on the main
  // thread.
  void FetchData();
  // Logs how an asynchronous service operation ended; true only when it completed.
  static bool LogTaskCompletion(const vt::ServiceTaskResult& task, std::string_view operation);

  // Push messaging handlers (any thread; they only log, and the token goes through the queue).
  virtual void OnMessageReceived(std::string_view sender, const vt::PushMessage& e);
  virtual void OnTokenReceived(std::string_view sender, const std::string& token);

  // ---- lifecycle ----
  void Awake() override;
  // Fetches the configuration and starts the dependency check of messaging.
  void Start() override;
  void Update() override;
  // Unsubscribes both messaging handlers; no handler runs after this returns.
  void OnDestroy() override;

 private:
  struct Hub;

  void FetchComplete(const vt::ServiceTaskResult& task);
  void ApplyFetched();
  void InitializeMessaging();  // on the dependency check's worker thread

  std::shared_ptr<Hub> hub_;
  bool isDuplicate_ = false;
};

}  // namespace vantrel
