// The attribution service (install and campaign tracking): the game hands it the push token so
// that uninstalls and re-engagement can be measured.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace vt {

class Attribution {
 public:
  virtual ~Attribution() = default;
  virtual void SetPushToken(std::string_view token) = 0;  // any thread
};

// The desktop's attribution: keeps the token for this run and logs that one arrived (never the
// token itself: it identifies the device).
class LocalAttribution final : public Attribution {
 public:
  void SetPushToken(std::string_view token) override;
  std::string PushToken() const;

 private:
  mutable std::mutex mutex_;
  std::string pushToken_;
};

}  // namespace vt
