// Reachability against a real loopback server: a probe that answers (with any status), a probe
// that nothing answers, and the interface check without a probe.
#include "platform/net/reachability.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "support/loopback_http_server.h"

namespace vt {
namespace {

using namespace std::chrono_literals;

// Checks how a Reachability turns a probe of a loopback address, or the state of the network
// interfaces, into an answer. This helper makes the asynchronous Refresh look synchronous: the
// callback fills a promise held by a shared_ptr, which keeps the lambda copyable, and the test
// waits on its future. Tests then compare that answer with Current(), which should agree once a
// refresh is done.
NetworkReachability RefreshAndWait(Reachability& reachability) {
  auto answer = std::make_shared<std::promise<NetworkReachability>>();
  std::future<NetworkReachability> result = answer->get_future();
  reachability.Refresh([answer](NetworkReachability r) { answer->set_value(r); });
  EXPECT_EQ(result.wait_for(20s), std::future_status::ready);
  return result.get();
}

class ReachabilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.server().Get("/ping", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    server_.server().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      server_.HoldUntilReleased();
      res.status = 204;
    });
    server_.Start();
  }

  // Declared before the client, so it is destroyed after it and the client's requests end while
  // the server still exists.
  test::LoopbackHttpServer server_;
  HttpClient client_;
};

TEST_F(ReachabilityTest, AnsweringProbeIsReachableWhateverTheStatus) {
  Reachability ok(client_, server_.Url("/ping"));
  EXPECT_EQ(RefreshAndWait(ok), NetworkReachability::Reachable);
  EXPECT_EQ(ok.Current(), NetworkReachability::Reachable);

  Reachability notFound(client_, server_.Url("/no-such-page"));  // a 404 is still an answer
  EXPECT_EQ(RefreshAndWait(notFound), NetworkReachability::Reachable);
}

TEST_F(ReachabilityTest, SilentProbeIsNotReachable) {
  // Nothing listens on this port, so the probe fails without any HTTP status.
  Reachability reachability(client_, "http://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort()) + "/ping");
  EXPECT_EQ(RefreshAndWait(reachability), NetworkReachability::NotReachable);
  EXPECT_EQ(reachability.Current(), NetworkReachability::NotReachable);
}

TEST_F(ReachabilityTest, WithoutAProbeTheInterfacesDecide) {
  Reachability reachability(client_, "");
  // The machine running the test may have no network, so the expected value is asked for and not
  // assumed.
  const NetworkReachability expected =
      Reachability::HasActiveNetworkInterface() ? NetworkReachability::Reachable : NetworkReachability::NotReachable;
  EXPECT_EQ(reachability.Current(), expected);
  EXPECT_EQ(RefreshAndWait(reachability), expected);
}

TEST_F(ReachabilityTest, SecondRefreshJoinsTheRunningProbeAndDestructionCancelsIt) {
  auto reachability = std::make_unique<Reachability>(client_, server_.Url("/slow"));
  int calls = 0;
  reachability->Refresh([&](NetworkReachability) { ++calls; });
  reachability->Refresh([&](NetworkReachability) { ++calls; });
  // While the first probe is still held there is no result yet, so Current() falls back to the
  // interface check.
  EXPECT_EQ(reachability->Current(), Reachability::HasActiveNetworkInterface() ? NetworkReachability::Reachable
                                                                               : NetworkReachability::NotReachable);
  reachability.reset();  // the probe is still held by the server
  // The counter is a local captured by reference, so a callback that ran after destruction could
  // touch a dead variable; neither of the two may be called.
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace vt
