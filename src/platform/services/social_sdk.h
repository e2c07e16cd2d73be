// The social network SDK the game starts at launch (app-activation reporting for ad campaigns).
#pragma once

#include <atomic>
#include <functional>

namespace vt {

class SocialSdk {
 public:
  using InitDone = std::function<void()>;
  // Told when the SDK covers the game with its own screen (true: the game is visible again).
  using HideGame = std::function<void(bool gameShown)>;

  virtual ~SocialSdk() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Init(InitDone onInitComplete, HideGame onHideGame) = 0;
  virtual void ActivateApp() = 0;  // reports that the app came to the foreground
};

// The desktop's SDK: initialises at once and logs. It never covers the game, so `onHideGame` is
// never called; `onInitComplete` runs on the calling thread before Init returns.
class LocalSocialSdk final : public SocialSdk {
 public:
  bool IsInitialized() const override { return initialized_.load(); }
  void Init(InitDone onInitComplete, HideGame onHideGame) override;
  void ActivateApp() override;
  int activations() const { return activations_.load(); }

 private:
  std::atomic<bool> initialized_{false};
  std::atomic<int> activations_{0};
};

}  // namespace vt
