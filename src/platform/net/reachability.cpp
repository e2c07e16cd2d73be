#include "platform/net/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "platform/core/log.h"
#include "platform/net/web_url.h"

namespace vt {

Reachability::Reachability(HttpClient& client, std::string probeUrl)
    : client_(client), probeUrl_(std::move(probeUrl)) {}

Reachability::~Reachability() {
  HttpRequestId id = 0;
  {
    std::lock_guard lock(mutex_);
    id = inFlight_;
  }
  client_.Cancel(id);  // waits for the callback if it is running right now
  // A probe's callback that had begun before may still be finishing; it is the last to touch us.
  std::unique_lock lock(mutex_);
  callbacksDone_.wait(lock, [this] { return callbacksOwed_ == 0; });
}

NetworkReachability Reachability::Current() const {
  const Probe probe = probeUrl_.empty() ? Probe::None : probe_.load();
  if (probe == Probe::Answered) return NetworkReachability::Reachable;
  if (probe == Probe::NoAnswer) return NetworkReachability::NotReachable;
  return HasActiveNetworkInterface() ? NetworkReachability::Reachable : NetworkReachability::NotReachable;
}

void Reachability::Refresh(std::function<void(NetworkReachability)> done) {
  if (probeUrl_.empty()) {
    if (done) done(Current());
    return;
  }
  std::unique_lock lock(mutex_);
  if (probing_) {
    // One probe at a time; a second caller hears the running one's answer.
    if (done) {
      pendingDone_ = [first = std::move(pendingDone_), second = std::move(done)](NetworkReachability r) {
        if (first) first(r);
        second(r);
      };
    }
    return;
  }
  probing_ = true;
  ++callbacksOwed_;
  const uint64_t mySequence = ++sequence_;
  pendingDone_ = std::move(done);
  lock.unlock();  // the client may call back at once (when it is shutting down)

  const HttpRequestId id = client_.Get(probeUrl_, [this, mySequence](HttpResponse response) {
    // A status line of any kind means a server answered; transport failures mean nothing did.
    const bool answered = response.status > 0;
    if (!answered && response.error != HttpError::Cancelled) {
      Log::Info("reachability: no answer from " + PrintableForLog(probeUrl_) + ": " + response.errorText);
    }
    std::function<void(NetworkReachability)> doneNow;
    {
      std::lock_guard guard(mutex_);
      probing_ = false;
      doneNow = std::move(pendingDone_);
      pendingDone_ = nullptr;
    }
    if (response.error != HttpError::Cancelled) {
      probe_.store(answered ? Probe::Answered : Probe::NoAnswer);
      if (doneNow) doneNow(answered ? NetworkReachability::Reachable : NetworkReachability::NotReachable);
    }
    std::lock_guard guard(mutex_);
    if (sequence_ == mySequence) inFlight_ = 0;
    --callbacksOwed_;
    callbacksDone_.notify_all();
  });

  lock.lock();
  if (probing_ && sequence_ == mySequence) inFlight_ = id;  // not when it has already ended
}

bool Reachability::HasActiveNetworkInterface() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* it = list; it != nullptr && !found; it = it->ifa_next) {
    if (it->ifa_addr == nullptr) continue;
    const unsigned flags = it->ifa_flags;
    if ((flags & IFF_UP) == 0 || (flags & IFF_RUNNING) == 0 || (flags & IFF_LOOPBACK) != 0) continue;
    const int family = it->ifa_addr->sa_family;
    found = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(list);
  return found;
}

}  // namespace vt
