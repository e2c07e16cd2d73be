// The game's callback types: no, one or two arguments. Copies of one callback share its
// identity, so a listener added twice can be removed by the same value.
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace vantrel {

template <typename... Args>
class BasicCallback {
 public:
  BasicCallback() = default;
  BasicCallback(std::nullptr_t) {}
  template <typename F, typename = std::enable_if_t<std::is_invocable_v<F&, Args...> &&
                                                    !std::is_same_v<std::decay_t<F>, BasicCallback>>>
  BasicCallback(F f) : fn_(std::make_shared<std::function<void(Args...)>>(std::move(f))) {}

  void operator()(Args... args) const {
    if (fn_ && *fn_) (*fn_)(args...);
  }
  explicit operator bool() const { return fn_ && *fn_; }
  bool operator==(const BasicCallback& other) const { return fn_ == other.fn_; }

 private:
  std::shared_ptr<std::function<void(Args...)>> fn_;
};

using Callback = BasicCallback<>;
template <typename T> using Callback1 = BasicCallback<T>;
template <typename T, typename U> using Callback2 = BasicCallback<T, U>;

}  // namespace vantrel
