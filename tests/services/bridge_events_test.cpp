// Level events and links of the bridge: the analytics names written to analytics.jsonl, the
// debug lines, and which addresses reach the browser.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "services_scene.h"

namespace vantrel {
namespace {

// `event` is the name expected in the analytics file; `text` is the level number as the debug
// lines print it.
struct LoadLevelCase {
  int level;
  const char* event;
  const char* text;
};

class LoadLevelEventTest : public ::testing::TestWithParam<LoadLevelCase> {};

TEST_P(LoadLevelEventTest, WritesLevelLoadedWithTwoDigitsAtLeast) {
  const LoadLevelCase& c = GetParam();
  test::ServicesScene s;
  // Created after the scene, so lines logged while the scene is set up are not captured.
  vt::LogCapture log;
  s.bridge->SendEventLoadLevel(c.level);
  // Checked before any frame has run: this line comes from the call itself, whereas the "Done"
  // line is looked for only after the drain.
  EXPECT_TRUE(log.Contains(std::string("Load Level ") + c.text));
  // Sent from the main thread at the bridge's drain, not by the call itself.
  EXPECT_TRUE(test::EventNames(s.data.path()).empty());
  s.scene.Frame(1.0f / 60.0f);

  const auto lines = test::ReadAnalytics(s.data.path());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].at("event"), c.event);
  // A missing "params" and an empty one both pass. The first half has to stay in front, because
  // at() must not be asked for a key that is absent.
  EXPECT_TRUE(!lines[0].contains("params") || lines[0].at("params").empty());
  EXPECT_TRUE(log.Contains(std::string("Done SendEventLoadLevel ") + c.text));
}

// Two digits are a minimum width, not a fixed one: 1 becomes 01, 10 stays as it is and 100 keeps
// all three digits.
INSTANTIATE_TEST_SUITE_P(Levels, LoadLevelEventTest,
                         ::testing::Values(LoadLevelCase{1, "LevelLoaded_01", "01"},
                                           LoadLevelCase{5, "LevelLoaded_05", "05"},
                                           LoadLevelCase{10, "LevelLoaded_10", "10"},
                                           LoadLevelCase{12, "LevelLoaded_12", "12"},
                                           LoadLevelCase{100, "LevelLoaded_100", "100"}));

TEST(BridgeEventsTest, LoadEventsKeepTheirOrderAcrossOneDrain) {
  test::ServicesScene s;
  s.bridge->SendEventLoadLevel(1);
  s.bridge->SendEventLoadLevel(10);
  s.bridge->SendEventLoadLevel(100);
  // A single frame has to deliver all three queued events, in the order of the calls.
  s.scene.Frame(1.0f / 60.0f);
  EXPECT_EQ(test::EventNames(s.data.path()),
            (std::vector<std::string>{"LevelLoaded_01", "LevelLoaded_10", "LevelLoaded_100"}));
}

TEST(BridgeEventsTest, CompleteFailAndHintOnlyWriteDebugLines) {
  test::ServicesScene s;
  vt::LogCapture log;
  s.bridge->SendEventCompleteLevel(7);
  s.bridge->SendEventFailLevel(12);
  s.bridge->SendEventWatchHintLevel(3);
  // The frame is needed for the last check to mean anything: events reach the file only at the
  // drain, so without it the list would be empty in any case.
  s.scene.Frame(1.0f / 60.0f);
  EXPECT_TRUE(log.Contains("Complete 07"));
  EXPECT_TRUE(log.Contains("Fail 12"));
  EXPECT_TRUE(log.Contains("Watch Hint 03"));
  EXPECT_TRUE(test::EventNames(s.data.path()).empty());
}

// ---- links ----

struct LinkCase {
  // Serves as the end of the test address and as the test's name suffix, so it must be unique and
  // made of characters GoogleTest accepts in names.
  const char* name;
  // Pointers to members tie a setting to the method that should open it, so one test body serves
  // all the links.
  std::string vt::ServiceSystem::*address;
  void (Bridge::*open)();
};

class BridgeLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(BridgeLinkTest, OpensHttpsAddressOfItsSetting) {
  const LinkCase& c = GetParam();
  test::ServicesScene s;
  auto& services = s.scene.GetOrAddSystem<vt::ServiceSystem>();
  // Only this case's setting is given the address carrying its name. A method that read another
  // setting would not log this address, and the count below would be 0.
  services.*c.address = "https://maker.example/" + std::string(c.name);
  vt::LogCapture log;
  (s.bridge->*c.open)();
  EXPECT_EQ(log.Count("browser: opening https://maker.example/" + std::string(c.name)), 1);
  EXPECT_EQ(log.CountLevel(vt::LogLevel::Warning), 0);
}

TEST_P(BridgeLinkTest, RefusesAddressesThatAreNotHttpOrHttps) {
  const LinkCase& c = GetParam();
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "ftp://maker.example/x", "maker.example", ""}) {
    // A new scene and a new capture for each address keep the count of one warning per address
    // exact.
    test::ServicesScene s;
    s.scene.GetOrAddSystem<vt::ServiceSystem>().*c.address = bad;
    vt::LogCapture log;
    (s.bridge->*c.open)();
    EXPECT_FALSE(log.Contains("browser: opening")) << bad;
    EXPECT_EQ(log.CountLevel(vt::LogLevel::Warning), 1) << bad;
  }
}

// The pairs follow what a method opens rather than what it is called: MoreGame is expected to open
// the privacy policy address. A new link needs one more line here and then runs through both
// tests.
INSTANTIATE_TEST_SUITE_P(
    Links, BridgeLinkTest,
    ::testing::Values(LinkCase{"store", &vt::ServiceSystem::storeUrl, &Bridge::OpenRate},
                      LinkCase{"photos", &vt::ServiceSystem::instagramUrl, &Bridge::OpenInstagram},
                      LinkCase{"community", &vt::ServiceSystem::facebookUrl, &Bridge::Facebook},
                      LinkCase{"videos", &vt::ServiceSystem::youtubeUrl, &Bridge::Youtube},
                      LinkCase{"news", &vt::ServiceSystem::twitterUrl, &Bridge::Twitter},
                      LinkCase{"privacy", &vt::ServiceSystem::privacyPolicyUrl, &Bridge::MoreGame}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel
