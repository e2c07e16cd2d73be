/*
 * Stands in locally for a social SDK: it logs calls and counts activations made after
 * initialisation.
 */
#include "platform/services/social_sdk.h"

#include "platform/core/log.h"

namespace vt {

void LocalSocialSdk::Init(InitDone onInitComplete, HideGame /*onHideGame*/) {
  // The atomic exchange lets one caller initialise; repeated calls still get their callback,
  // before Init returns.
  if (initialized_.exchange(true)) {
    Log::Info("social sdk: already initialised");
  } else {
    Log::Info("social sdk: initialised (local)");
  }
  if (onInitComplete) onInitComplete();
}

void LocalSocialSdk::ActivateApp() {
  if (!initialized_.load()) {
    Log::Warning("social sdk: app activation before initialisation ignored");
    return;
  }
  activations_.fetch_add(1);
  Log::Info("social sdk: app activated (local)");
}

}  // namespace vt
