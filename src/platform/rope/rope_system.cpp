#include "platform/rope/rope_system.h"

#include <algorithm>

#include "platform/rope/rope.h"

namespace vt {

void RopeSystem::Add(Rope& rope) {
  for (const Ref<Rope>& r : ropes_) {
    if (r.Get() == &rope) return;
  }
  ropes_.emplace_back(&rope);
}

void RopeSystem::Remove(Rope& rope) {
  ropes_.erase(std::remove_if(ropes_.begin(), ropes_.end(),
                              [&](const Ref<Rope>& r) { return r.Get() == &rope || !r; }),
               ropes_.end());
}

void RopeSystem::OnPhysicsStep(float dt) {
  // A rope's step may create or destroy piece objects; work on a copy of the list.
  std::vector<Ref<Rope>> ropes = ropes_;
  for (const Ref<Rope>& r : ropes) {
    Rope* rope = r.Get();
    if (rope != nullptr && rope->isActiveAndEnabled()) rope->Step(dt);
  }
}

}  // namespace vt
