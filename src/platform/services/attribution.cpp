/*
 * Holds the latest push token behind a mutex, so one thread can set it while another reads a copy;
 * the log gets only its length.
 */
#include "platform/services/attribution.h"

#include "platform/core/log.h"

namespace vt {

void LocalAttribution::SetPushToken(std::string_view token) {
  {
    std::lock_guard lock(mutex_);
    pushToken_ = std::string(token);
  }
  Log::Info(token.empty() ? "attribution: push token cleared"
                          : "attribution: push token registered (" + std::to_string(token.size()) + " characters)");
}

std::string LocalAttribution::PushToken() const {
  std::lock_guard lock(mutex_);
  return pushToken_;
}

}  // namespace vt
