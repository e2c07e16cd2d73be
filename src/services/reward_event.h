// RewardEvent: the success event of one rewarded-video request, a list of parameterless
// listeners invoked together when the video grants its reward. Main thread only.
#pragma once

#include <utility>
#include <vector>

#include "base/callback.h"

namespace vantrel {

class RewardEvent {
 public:
  void AddListener(Callback listener) { listeners_.push_back(std::move(listener)); }
  // Runs every listener in the order they were added; a listener may add more (not run now).
  void Invoke() const {
    const std::vector<Callback> listeners = listeners_;
    for (const Callback& listener : listeners) listener();
  }
  size_t listenerCount() const { return listeners_.size(); }

 private:
  std::vector<Callback> listeners_;
};

}  // namespace vantrel
