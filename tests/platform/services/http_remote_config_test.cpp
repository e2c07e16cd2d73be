// Remote configuration fetched from a loopback server: defaults, fetch then activate, value
// conversions, failures that keep what was in force, throttling, the cache expiry and shutdown
// with a fetch in flight.
#include "platform/services/http_remote_config.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <thread>

#include "platform/core/log.h"
#include "service_test_support.h"
#include "support/loopback_http_server.h"

namespace vt {
namespace {

using std::chrono::system_clock;

// Runs HttpRemoteConfig against a local server whose paths each give one kind of answer, and
// checks which values are in force afterwards. A fetch only stores the new values; activation puts
// them in front of the defaults, and a failed fetch changes neither. Calls finish through
// callbacks on another thread, so Await and ActivateAndWait turn them into blocking calls by way
// of a mailbox. The fixture gives each test its own server, client and request counter.
constexpr const char* kPromoted = "3-http://127.0.0.1/v3.mp4-https://vantrel.example/g3-Gear Run";

class HttpRemoteConfigTest : public ::testing::Test {
 protected:
  // Handlers are registered before Start, so no request can meet a half-built server. A path with
  // no handler, such as the /none failure case, is answered with 404.
  void SetUp() override {
    httplib::Server& s = server_.server();
    s.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      // One value of each JSON kind, to exercise the conversions; the null entry must not become a
      // key. The inner {1, 2} becomes an array, because its elements are not pairs starting with a
      // string.
      nlohmann::json doc{{"ad_inhouse", kPromoted}, {"count", 5},    {"ratio", 0.5},
                         {"enabled", true},         {"list", {1, 2}}, {"gone", nullptr}};
      res.set_content(doc.dump(), "application/json");
    });
    s.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.set_content("{not json", "application/json"); });
    s.Get("/array", [](const httplib::Request&, httplib::Response& res) { res.set_content("[1,2]", "application/json"); });
    s.Get("/deep", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(Nested("{\"k\":", 1'000'000, "}"), "application/json");  // 2 MB, under the size limit
    });
    s.Get("/error", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
    // Unlike the plain 503 above, this status carries a waiting time, which the client has to
    // report as throttling.
    s.Get("/busy", [](const httplib::Request&, httplib::Response& res) {
      res.status = 429;
      res.set_header("Retry-After", "120");
    });
    // Keeps the request unanswered, so a test can destroy the configuration while its fetch is
    // still in flight.
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      server_.HoldUntilReleased();
      res.set_content("{}", "application/json");
    });
    server_.Start();
  }

  // `head`, then `depth` nested arrays, then `tail`.
  static std::string Nested(const std::string& head, size_t depth, const std::string& tail) {
    // For example, a head of {"k":, a depth of 2 and a tail of } give {"k":[[]]}.
    return head + std::string(depth, '[') + std::string(depth, ']') + tail;
  }

  // Hands start a completion callback and blocks until it has run. A timeout comes back as
  // Cancelled, a status no test here expects, so it shows up as a failure in the caller. Each call
  // also checks that the callback came from another thread.
  static ServiceTaskResult Await(const std::function<void(RemoteConfig::Done)>& start) {
    test::Mailbox<ServiceTaskResult> box;
    start([&box](ServiceTaskResult r) { box.Put(std::move(r)); });
    if (!box.WaitFor(1)) return ServiceTaskResult::Cancelled();
    EXPECT_NE(box.ThreadOf(0), std::this_thread::get_id());
    return box.At(0);
  }

  // One key is also served by /config and the other is not, so tests can see both a remote value
  // replacing a default and a default showing through.
  static void SetDefaults(HttpRemoteConfig& config) {
    ServiceTaskResult r = Await([&](RemoteConfig::Done d) {
      config.SetDefaults({{"ad_inhouse", ""}, {"only_default", "d"}}, std::move(d));
    });
    EXPECT_TRUE(r.completed());
  }

  // False means either that there was nothing to activate or that no answer came in time.
  static bool ActivateAndWait(HttpRemoteConfig& config) {
    test::Mailbox<bool> box;
    config.Activate([&box](bool activated) { box.Put(activated); });
    return box.WaitFor(1) && box.At(0);
  }

  test::LoopbackHttpServer server_;
  test::QuietLog quiet_;
  // Raised on a server thread and read on the test's thread, hence atomic.
  std::atomic<int> hits_{0};
  HttpClient client_;
};

TEST_F(HttpRemoteConfigTest, FetchedValuesApplyOnlyAfterActivation) {
  HttpRemoteConfig config(client_, server_.Url("/config"));
  EXPECT_EQ(config.Info().status, LastFetchStatus::NoFetchYet);
  SetDefaults(config);
  EXPECT_EQ(config.GetValue("ad_inhouse").source, ConfigValueSource::Default);
  EXPECT_EQ(config.GetValue("ad_inhouse").StringValue(), "");

  // An expiry of 0 always asks the server, whatever was fetched before.
  ServiceTaskResult fetched = Await([&](RemoteConfig::Done d) { config.Fetch(0.0, std::move(d)); });
  ASSERT_TRUE(fetched.completed());
  EXPECT_EQ(config.Info().status, LastFetchStatus::Success);
  // A default-constructed time point stands for no fetch yet.
  EXPECT_NE(config.Info().fetchTime, system_clock::time_point{});
  EXPECT_EQ(config.GetValue("ad_inhouse").StringValue(), "");  // fetched, not active yet

  EXPECT_TRUE(ActivateAndWait(config));
  EXPECT_FALSE(ActivateAndWait(config));  // nothing new to activate
  const ConfigValue promoted = config.GetValue("ad_inhouse");
  EXPECT_EQ(promoted.source, ConfigValueSource::Remote);
  EXPECT_EQ(promoted.StringValue(), kPromoted);
  EXPECT_EQ(config.GetValue("count").LongValue(), 5);
  EXPECT_DOUBLE_EQ(config.GetValue("ratio").DoubleValue(), 0.5);
  EXPECT_TRUE(config.GetValue("enabled").BoolValue());
  // Arrays are handed back as compact JSON text, without the spaces a pretty printer would add.
  EXPECT_EQ(config.GetValue("list").StringValue(), "[1,2]");
  EXPECT_EQ(config.GetValue("only_default").source, ConfigValueSource::Default);
  // A key found neither remotely nor among the defaults still yields a value, marked Static,
  // rather than an error.
  EXPECT_EQ(config.GetValue("nothing").source, ConfigValueSource::Static);
  EXPECT_EQ(config.GetValue("nothing").StringValue(), "");
  // The keys are the sorted union of remote and default names; ad_inhouse is in both and appears
  // once.
  EXPECT_EQ(config.Keys(), (std::vector<std::string>{"ad_inhouse", "count", "enabled", "list", "only_default",
                                                     "ratio"}));  // "gone" was null
}

TEST_F(HttpRemoteConfigTest, FetchAndActivateAppliesAtOnce) {
  HttpRemoteConfig config(client_, server_.Url("/config"));
  ServiceTaskResult r = Await([&](RemoteConfig::Done d) { config.FetchAndActivate(std::move(d)); });
  ASSERT_TRUE(r.completed());
  EXPECT_EQ(config.GetValue("ad_inhouse").StringValue(), kPromoted);
}

// Each failure faults the fetch, logs one warning, and keeps what was in force.
struct FailureCase {
  const char* name;
  const char* path;  // empty: a closed port
  // Readable in test listings (the default would dump the raw bytes).
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class RemoteConfigFailureTest : public HttpRemoteConfigTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RemoteConfigFailureTest, KeepsTheDefaultsAndTheLastActivatedValues) {
  // A case without a path goes to a port where nothing listens, so it fails at the connection
  // instead of with an HTTP answer.
  const std::string url = *GetParam().path != '\0'
                              ? server_.Url(GetParam().path)
                              : "http://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort()) + "/config";
  HttpRemoteConfig config(client_, url);
  SetDefaults(config);
  // Created after the defaults are set, so the single warning counted below belongs to the fetch.
  LogCapture log;
  ServiceTaskResult r = Await([&](RemoteConfig::Done d) { config.FetchAndActivate(std::move(d)); });
  EXPECT_EQ(r.status, ServiceTaskResult::Status::Faulted);
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0].code, "FetchFailed");
  EXPECT_EQ(config.Info().status, LastFetchStatus::Failure);
  EXPECT_EQ(config.Info().failureReason, FetchFailureReason::Error);
  EXPECT_EQ(config.GetValue("ad_inhouse").source, ConfigValueSource::Default);
  EXPECT_EQ(config.Keys(), (std::vector<std::string>{"ad_inhouse", "only_default"}));
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
  // A failed fetch must leave nothing waiting that a later activation could apply.
  EXPECT_FALSE(ActivateAndWait(config));
}

INSTANTIATE_TEST_SUITE_P(Cases, RemoteConfigFailureTest,
                         ::testing::Values(FailureCase{"ServerError", "/error"}, FailureCase{"NotJson", "/broken"},
                                           FailureCase{"NotAnObject", "/array"}, FailureCase{"NestedAMillionDeep", "/deep"},
                                           FailureCase{"NotFound", "/none"}, FailureCase{"NoServer", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Nesting is refused past the limit (the document is the first level), before any value is
// written back as text.
TEST_F(HttpRemoteConfigTest, TheDocumentNestsAtMostTheLimit) {
  std::map<std::string, std::string> values;
  std::string error;
  // With the limit at 64, as the error text says, this is 63: the object plus 63 arrays make 64
  // levels and pass, while one more array makes 65 and is refused.
  const size_t inner = kMaxRemoteConfigDepth - 1;
  ASSERT_TRUE(ParseRemoteConfigDocument(Nested("{\"k\":", inner, "}"), values, error)) << error;
  EXPECT_EQ(values.at("k"), std::string(inner, '[') + std::string(inner, ']'));
  // Emptied so that the last check can show that neither refused document left an entry behind.
  values.clear();
  EXPECT_FALSE(ParseRemoteConfigDocument(Nested("{\"k\":", inner + 1, "}"), values, error));
  EXPECT_NE(error.find("deeper than 64 levels"), std::string::npos) << error;
  EXPECT_FALSE(ParseRemoteConfigDocument(Nested("", kMaxRemoteConfigDepth + 1, ""), values, error));
  EXPECT_TRUE(values.empty());
}

TEST_F(HttpRemoteConfigTest, FailedFetchAfterASuccessKeepsTheActivatedValues) {
  auto config = std::make_unique<HttpRemoteConfig>(client_, server_.Url("/config"));
  ASSERT_TRUE(Await([&](RemoteConfig::Done d) { config->FetchAndActivate(std::move(d)); }).completed());
  server_.server().stop();  // from now on nothing answers
  ServiceTaskResult r = Await([&](RemoteConfig::Done d) { config->FetchAndActivate(std::move(d)); });
  // Faulted also shows that the second call really went to the server instead of reusing the first
  // fetch.
  EXPECT_EQ(r.status, ServiceTaskResult::Status::Faulted);
  EXPECT_EQ(config->GetValue("ad_inhouse").StringValue(), kPromoted);
}

TEST_F(HttpRemoteConfigTest, TooManyRequestsIsThrottledUntilRetryAfter) {
  HttpRemoteConfig config(client_, server_.Url("/busy"));
  // Taken before the request, so adding the 120 seconds of Retry-After gives a lower bound that
  // holds however long the request takes.
  const auto before = system_clock::now();
  ServiceTaskResult r = Await([&](RemoteConfig::Done d) { config.Fetch(0.0, std::move(d)); });
  EXPECT_EQ(r.status, ServiceTaskResult::Status::Faulted);
  EXPECT_EQ(config.Info().failureReason, FetchFailureReason::Throttled);
  EXPECT_GE(config.Info().throttledEndTime, before + std::chrono::seconds(120));
}

TEST_F(HttpRemoteConfigTest, CacheExpiryReusesAFreshFetch) {
  HttpRemoteConfig config(client_, server_.Url("/config"));
  ASSERT_TRUE(Await([&](RemoteConfig::Done d) { config.Fetch(3600.0, std::move(d)); }).completed());
  // The first fetch is only moments old, well within the 3600 seconds, so this one completes
  // without a request and the counter stays at 1.
  ASSERT_TRUE(Await([&](RemoteConfig::Done d) { config.Fetch(3600.0, std::move(d)); }).completed());
  EXPECT_EQ(hits_.load(), 1);
  ASSERT_TRUE(Await([&](RemoteConfig::Done d) { config.Fetch(0.0, std::move(d)); }).completed());
  EXPECT_EQ(hits_.load(), 2);
}

TEST_F(HttpRemoteConfigTest, WithoutAnAddressTheDefaultsAreTheConfiguration) {
  HttpRemoteConfig config(client_, "");
  SetDefaults(config);
  ServiceTaskResult r = Await([&](RemoteConfig::Done d) { config.FetchAndActivate(std::move(d)); });
  EXPECT_TRUE(r.completed());
  // The fetch counts as a success though it brought no remote values; the keys listed below are
  // just the two defaults.
  EXPECT_EQ(config.Info().status, LastFetchStatus::Success);
  EXPECT_EQ(config.GetValue("only_default").StringValue(), "d");
  EXPECT_EQ(config.Keys(), (std::vector<std::string>{"ad_inhouse", "only_default"}));
}

TEST_F(HttpRemoteConfigTest, DestroyedWithAFetchInFlightCallsNothingBack) {
  // Lives outside the block, so a callback made while the configuration is being destroyed could
  // still be counted.
  std::atomic<int> calls{0};
  {
    HttpRemoteConfig config(client_, server_.Url("/slow"));
    config.Fetch(0.0, [&](ServiceTaskResult) { ++calls; });
    // Pending right after the call shows that Fetch returns without waiting for the held answer.
    EXPECT_EQ(config.Info().status, LastFetchStatus::Pending);
  }
  EXPECT_EQ(calls.load(), 0);
}

}  // namespace
}  // namespace vt
