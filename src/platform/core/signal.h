// Signal<Args...>: a list of handlers called in subscription order, for engine events such as
// animation completion or a video's first frame. Handlers may subscribe and unsubscribe (even
// themselves) while the signal runs: a removed handler is not called any more, a new one is
// called from the next Invoke on. A handler given an owner is skipped and dropped once that
// owner has been destroyed, so a component never gets called after its death.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/ref.h"

namespace vt {

// Identifies one subscription; 0 is "none".
using SubscriptionId = uint64_t;

template <typename... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  SubscriptionId Subscribe(Handler handler, Object* owner = nullptr) {
    Slot slot;
    slot.id = ++lastId_;
    slot.handler = std::make_shared<Handler>(std::move(handler));
    slot.hasOwner = owner != nullptr;
    slot.owner.Reset(owner);
    slots_.push_back(std::move(slot));
    return lastId_;
  }

  // False when the id was not (or no longer) subscribed.
  bool Unsubscribe(SubscriptionId id) {
    for (auto it = slots_.begin(); it != slots_.end(); ++it) {
      if (it->id == id) {
        slots_.erase(it);
        return true;
      }
    }
    return false;
  }

  void Clear() { slots_.clear(); }
  bool IsSubscribed(SubscriptionId id) const {
    for (const Slot& s : slots_) {
      if (s.id == id) return true;
    }
    return false;
  }
  size_t count() const { return slots_.size(); }

  void Invoke(Args... args) {
    // Snapshot the ids: handlers may change the list while it runs.
    std::vector<std::pair<SubscriptionId, std::shared_ptr<Handler>>> snapshot;
    snapshot.reserve(slots_.size());
    for (const Slot& s : slots_) snapshot.emplace_back(s.id, s.handler);
    for (auto& [id, handler] : snapshot) {
      const Slot* slot = Find(id);
      if (slot == nullptr) continue;
      if (slot->hasOwner && !slot->owner.IsValid()) {
        Unsubscribe(id);
        continue;
      }
      (*handler)(args...);
    }
  }

 private:
  struct Slot {
    SubscriptionId id = 0;
    std::shared_ptr<Handler> handler;
    bool hasOwner = false;
    Ref<Object> owner;
  };

  const Slot* Find(SubscriptionId id) const {
    for (const Slot& s : slots_) {
      if (s.id == id) return &s;
    }
    return nullptr;
  }

  std::vector<Slot> slots_;
  SubscriptionId lastId_ = 0;
};

}  // namespace vt
