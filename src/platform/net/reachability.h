// Whether the internet is likely to be reachable, answered at once without blocking: the install
// button of the cross-promotion asks before it opens a store page.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "platform/net/http_client.h"

namespace vt {

enum class NetworkReachability { NotReachable, Reachable };

// Two sources, in this order of trust:
// - a probe address (optional): Refresh() sends it a GET in the background; any HTTP answer, of
//   whatever status, counts as reachable, no answer (refused, timed out, TLS failure) as not;
// - without a probe, or before the first probe has ended: whether the machine has a network
//   interface that is up, running and has a non-loopback address (a desktop that is "on a
//   network"; it says nothing about a captive portal or a dead uplink).
class Reachability {
 public:
  // `client` must outlive this object. An empty `probeUrl` uses the interface check only.
  Reachability(HttpClient& client, std::string probeUrl);
  ~Reachability();  // cancels a probe in flight; its callback is not called after this
  Reachability(const Reachability&) = delete;
  Reachability& operator=(const Reachability&) = delete;

  // Never blocks (one quick interface listing from the kernel at most). Any thread.
  NetworkReachability Current() const;

  // Starts a probe unless one is running (without a probe address, only re-checks the
  // interfaces). `done`, when given, runs on the HTTP worker thread with the new answer (on the
  // calling thread, before Refresh returns, when there is no probe address).
  void Refresh(std::function<void(NetworkReachability)> done = {});

  const std::string& probeUrl() const { return probeUrl_; }

  static bool HasActiveNetworkInterface();

 private:
  enum class Probe { None, Answered, NoAnswer };

  HttpClient& client_;
  std::string probeUrl_;
  std::atomic<Probe> probe_{Probe::None};
  std::mutex mutex_;
  bool probing_ = false;
  uint64_t sequence_ = 0;     // probes started, so a late id store cannot clobber a newer one
  HttpRequestId inFlight_ = 0;
  int callbacksOwed_ = 0;  // probe callbacks not finished yet; the destructor waits for them
  std::condition_variable callbacksDone_;
  std::function<void(NetworkReachability)> pendingDone_;
};

}  // namespace vt
