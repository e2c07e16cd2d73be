// Ref<T>: a weak handle to a scene object or component. It reads as empty once its target has
// been destroyed, so references across frames never dangle. Test it before use.
#pragma once

#include <memory>
#include <type_traits>

#include "platform/core/object.h"

namespace vt {

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  Ref(T& target) { Reset(&target); }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Reset(other.Get());
  }

  void Reset(T* target = nullptr) {
    if (target != nullptr && target->IsAlive()) {
      ptr_ = target;
      life_ = target->lifeToken();
    } else {
      ptr_ = nullptr;
      life_.reset();
    }
  }

  T* Get() const {
    if (ptr_ == nullptr) return nullptr;
    auto l = life_.lock();
    return (l && l->alive) ? ptr_ : nullptr;
  }
  bool IsValid() const { return Get() != nullptr; }
  explicit operator bool() const { return IsValid(); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }

  // Identity comparison: two handles to the same live target are equal; empty equals empty.
  template <typename U>
  bool operator==(const Ref<U>& o) const {
    return static_cast<const void*>(Get()) == static_cast<const void*>(o.Get());
  }
  bool operator==(const T* p) const { return Get() == p; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  // Downcast helper (empty when the target is not a U).
  template <typename U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<LifeToken> life_;
};

}  // namespace vt
