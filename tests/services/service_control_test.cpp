// ServiceControl at start-up against an HTTPS server on loopback: the configuration fetched and
// applied ("ad_inhouse" handed to the cross-promotion, other keys only logged), every failure
// (throttled, error status, not JSON, a stalled server, a bad certificate, no network) logged as
// its own line with nothing handed on and the earlier videos still shown, and push messages and
// the token handled as they arrive from the messaging service's thread.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "cross_promotion_scene.h"
#include "platform/core/log.h"
#include "platform/services/attribution.h"
#include "platform/services/http_remote_config.h"
#include "platform/services/local_push_messaging.h"
#include "platform/services/service_test_support.h"
#include "platform/store/prefs.h"
#include "services/service_control.h"
#include "support/loopback_http_server.h"

namespace vantrel {
namespace {

using test::CrossPromotionScene;

// The cross-promotion scene with the remote configuration, messaging and attribution services
// and a ServiceControl that starts on the next frame.
struct ControlScene {
  explicit ControlScene(vt::HttpSettings http = {}) : s(http) {}

  void Start(const std::string& configUrl, vt::HttpClient* client = nullptr) {
    config = std::make_unique<vt::HttpRemoteConfig>(client != nullptr ? *client : *s.client, configUrl, s.store.get());
    auto& services = s.scene.GetOrAddSystem<vt::ServiceSystem>();
    services.remoteConfig = config.get();
    services.pushMessaging = &push;
    services.attribution = &attribution;
    services.appIdentifier = "com.vantrel.test";
    control = &s.scene.CreateObject("ServiceControl").AddComponent<ServiceControl>();
  }

  ~ControlScene() {
    // The component goes before the services it subscribed to.
    if (control != nullptr && ServiceControl::instance) s.scene.DestroyImmediate(control->gameObject());
  }

  vt::LogCapture log;  // first: it hears everything
  CrossPromotionScene s;
  vt::LocalPushMessaging push{s.dir / "push"};
  vt::LocalAttribution attribution;
  std::unique_ptr<vt::HttpRemoteConfig> config;
  ServiceControl* control = nullptr;
};

// A game cached by an earlier run: its record at position 0 and its video in the data folder.
void StoreEarlierGame(CrossPromotionScene& s) {
  std::filesystem::create_directories(s.dir / "data");
  std::filesystem::copy_file(test::kPromoVideo, s.Cache(5));
  vt::Prefs::SetString("adsInfor0", AdsInforToJson(AdsInfor(5, "https://old.example/v.mp4", "https://old.example/g", "Old")));
  Ombrelcrossinstall::SetCrossAdsTotal(1);
}

TEST(ServiceControlTest, TheConfigurationIsFetchedAndAdInhouseHandedToTheCrossPromotion) {
  vt::test::QuietLog quiet;
  ControlScene c;
  c.s.SetConfig(200, nlohmann::json{{"ad_inhouse", c.s.Entry(3, "/v/3.mp4")}, {"tip", "hello"}}.dump());
  c.Start(c.s.server.Url("/config"));
  ASSERT_TRUE(c.s.FramesUntil([&] { return c.log.Contains("File Saved!"); }));
  const std::vector<std::string> expected{"Fetching data...",
                                          "Fetch completed successfully!",
                                          "key: ad_inhouse",
                                          "InitCrossAds",
                                          "key: tip",
                                          "Downloading!" + c.s.server.Url("/v/3.mp4"),
                                          "File Saved!"};
  std::vector<std::string> seen;
  for (const vt::LogLine& line : c.log.Lines()) {
    if (std::find(expected.begin(), expected.end(), line.text) != expected.end()) seen.push_back(line.text);
  }
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(Ombrelcrossinstall::CrossAdsTotal(), 1);
  EXPECT_TRUE(std::filesystem::exists(c.s.Cache(3)));
}

struct FailureCase {
  const char* name;
  const char* path;  // on the test server; "" for a closed port
  int status;
  const char* body;
  const char* line;  // the log line that names the failure
  bool strangerCertificate = false;
};

class FetchFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FetchFailureTest, IsLoggedNothingIsHandedOnAndEarlierVideosStillShow) {
  const FailureCase& f = GetParam();
  vt::test::QuietLog quiet;
  vt::HttpSettings http;
  http.requestTimeoutSeconds = 1.0;  // the stalled server is dropped after this
  ControlScene c(http);
  StoreEarlierGame(c.s);
  c.s.SetConfig(f.status, f.body, {{"Retry-After", "120"}});
  std::unique_ptr<vt::HttpClient> stranger;
  if (f.strangerCertificate) {
    vt::HttpSettings other;
    other.caFile = vt::test::MakeTestCertificate(c.s.dir.path(), "stranger").cert.string();
    stranger = std::make_unique<vt::HttpClient>(other);
  }
  const std::string url = *f.path != '\0' ? c.s.server.Url(f.path)
                                          : "https://127.0.0.1:" + std::to_string(vt::test::ClosedLoopbackPort()) + "/config";
  c.Start(url, stranger.get());
  int frames = 0;
  ASSERT_TRUE(c.s.FramesUntil([&] {
    ++frames;
    return c.log.Contains(f.line);
  }));
  EXPECT_TRUE(c.log.Contains("Fetch encountered an error."));
  EXPECT_FALSE(c.log.Contains("InitCrossAds"));
  EXPECT_FALSE(c.log.Contains("key: "));
  if (std::string(f.name) == "Stalled") {
    EXPECT_GT(frames, 30);  // the game ran on while it waited
  }
  c.s.server.Release();

  c.s.slot->ShowCrossAds();
  c.s.Frames(60);
  ASSERT_TRUE(c.s.cross->input);
  EXPECT_EQ(c.s.cross->input->ID, 5);
  EXPECT_TRUE(c.s.cross->tv->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FetchFailureTest,
    ::testing::Values(FailureCase{"Throttled", "/config", 429, "", "Fetch throttled until "},
                      FailureCase{"ServerError", "/config", 500, "", "Fetch failed for unknown reason"},
                      FailureCase{"NotJson", "/config", 200, "<html>down</html>", "Fetch failed for unknown reason"},
                      FailureCase{"Stalled", "/stall", 200, "", "Fetch failed for unknown reason"},
                      FailureCase{"BadCertificate", "/config", 200, "{}", "Fetch failed for unknown reason", true},
                      FailureCase{"NoNetwork", "", 200, "", "Fetch failed for unknown reason"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ServiceControlTest, ThrottlingNamesItsEndTime) {
  vt::test::QuietLog quiet;
  ControlScene c;
  c.s.SetConfig(429, "", {{"Retry-After", "3600"}});
  c.Start(c.s.server.Url("/config"));
  ASSERT_TRUE(c.s.FramesUntil([&] { return c.log.Contains("Fetch throttled until "); }));
  std::string line;
  for (const vt::LogLine& l : c.log.Lines()) {
    if (l.text.rfind("Fetch throttled until ", 0) == 0) line = l.text;
  }
  // "Fetch throttled until 2026-12-25 11:41:08 UTC": an hour from now.
  const std::time_t later = std::time(nullptr) + 3600;
  std::tm utc{};
  gmtime_r(&later, &utc);
  char year[8];
  std::strftime(year, sizeof year, "%Y", &utc);
  EXPECT_NE(line.find(year), std::string::npos) << line;
  EXPECT_EQ(line.substr(line.size() - 4), " UTC");
}

TEST(ServiceControlTest, PushMessagesAreLoggedAndTheTokenReachesAttributionOnTheMainThread) {
  vt::test::QuietLog quiet;
  ControlScene c;
  c.Start("");  // no configuration address: the defaults only
  ASSERT_TRUE(c.s.FramesUntil([&] { return c.log.Contains("SubscribeAsync completed") && !c.attribution.PushToken().empty(); }));
  EXPECT_TRUE(c.log.Contains("RequestPermissionAsync completed"));
  EXPECT_TRUE(c.log.Contains("Received Registration Token"));
  EXPECT_FALSE(c.log.Contains(c.attribution.PushToken()));  // the token itself is never written
  EXPECT_EQ(c.push.Topics(), std::set<std::string>{"com.vantrel.test"});

  vt::PushMessage dataOnly;
  dataOnly.data = {{"level", "12"}, {"reward", "hint"}};
  c.push.InjectMessage(dataOnly);
  ASSERT_TRUE(c.s.FramesUntil([&] { return c.log.Contains("  reward: hint"); }));
  EXPECT_TRUE(c.log.Contains("data:"));
  EXPECT_TRUE(c.log.Contains("  level: 12"));
  EXPECT_FALSE(c.log.Contains("title: "));
  EXPECT_FALSE(c.log.Contains("from: "));

  vt::PushMessage full;
  full.from = "/topics/com.vantrel.test";
  full.notification = vt::PushNotification{"New levels", "Ten more"};
  full.link = "https://vantrel.example/news";
  c.push.InjectMessage(full);
  ASSERT_TRUE(c.s.FramesUntil([&] { return c.log.Contains("link: https://vantrel.example/news"); }));
  EXPECT_TRUE(c.log.Contains("title: New levels"));
  EXPECT_TRUE(c.log.Contains("body: Ten more"));
  EXPECT_TRUE(c.log.Contains("from: /topics/com.vantrel.test"));
  EXPECT_EQ(c.log.Count("Received a new message"), 2);
}

TEST(ServiceControlTest, ASecondServiceControlDestroysItself) {
  vt::test::QuietLog quiet;
  ControlScene c;
  c.Start("");
  ServiceControl* second = &c.s.scene.CreateObject("Second").AddComponent<ServiceControl>();
  vt::Ref<ServiceControl> secondRef(second);
  c.s.Frames(3);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(ServiceControl::instance.Get(), c.control);
  EXPECT_EQ(c.log.Count("Fetching data..."), 1);
}

}  // namespace
}  // namespace vantrel
