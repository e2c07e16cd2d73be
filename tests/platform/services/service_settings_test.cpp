// Service settings: the shipped content/settings.json, JSON merging with one warning per bad
// member, and command-line style overrides.
#include "platform/services/service_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "platform/core/log.h"
#include "service_test_support.h"
#include "support/temp_dir.h"

namespace vt {
namespace {

// Loads the real content file rather than a fixture, so a misspelt or out-of-range member in it
// fails here through the warning it logs.
TEST(ServiceSettingsTest, ShippedSettingsFileLoadsWithoutWarnings) {
  LogCapture log;
  const ServiceSettings s = LoadServiceSettings(std::filesystem::path(VANTREL_CONTENT_DIR) / "settings.json");
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
  EXPECT_GT(s.houseAdSeconds, 0.0);
  EXPECT_TRUE(s.houseAdAvailable);
  EXPECT_EQ(s.remoteConfigUrl, "");
  EXPECT_EQ(s.analyticsCollectorUrl, "");
  EXPECT_EQ(s.storeUrl.rfind("https://", 0), 0u);
  EXPECT_EQ(s.privacyPolicyUrl.rfind("https://", 0), 0u);
}

// The temp folder is left empty, so the path names no file. Loading must still return usable
// settings, compared with a default-constructed object so the test holds when a default changes.
TEST(ServiceSettingsTest, MissingFileGivesTheDefaultsWithAWarning) {
  // Silences only the console echo; the capture below still receives the warning that is counted.
  test::QuietLog quiet;
  test::TempDir dir;
  LogCapture log;
  const ServiceSettings s = LoadServiceSettings(dir / "settings.json");
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
  EXPECT_DOUBLE_EQ(s.houseAdSeconds, ServiceSettings{}.houseAdSeconds);
}

TEST(ServiceSettingsTest, FileValuesAndSettingsHandedOn) {
  test::TempDir dir;
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the load reads it.
  std::ofstream(dir / "settings.json") << R"({"other": {"x": 1}, "services": {
      "houseAdSeconds": 0.5, "houseAdAvailable": false, "httpMaxRedirects": 2,
      "httpRequestTimeoutSeconds": 4, "remoteConfigUrl": "http://127.0.0.1:9/config"}})";
  const ServiceSettings s = LoadServiceSettings(dir / "settings.json");
  EXPECT_EQ(s.remoteConfigUrl, "http://127.0.0.1:9/config");
  const HouseAdDef ad = s.HouseAd();
  EXPECT_DOUBLE_EQ(ad.seconds, 0.5);
  EXPECT_FALSE(ad.available);
  const HttpSettings http = s.Http();
  EXPECT_EQ(http.maxRedirects, 2);
  EXPECT_DOUBLE_EQ(http.requestTimeoutSeconds, 4.0);
}

// A bad member is skipped with one warning naming the file and the member; the rest applies.
struct BadMemberCase {
  // Becomes the suffix of the test name, so it must be unique and hold only letters and digits.
  const char* name;
  // The text of a services object itself, without the enclosing file object, holding exactly one
  // bad member.
  const char* json;
  // The member name the warning has to carry.
  const char* member;
  // Readable in test listings (the default would dump the raw bytes).
  friend void PrintTo(const BadMemberCase& c, std::ostream* os) { *os << c.name; }
};

class BadMemberTest : public ::testing::TestWithParam<BadMemberCase> {};

TEST_P(BadMemberTest, IsSkippedWithOneWarning) {
  test::QuietLog quiet;
  ServiceSettings s;
  LogCapture log;
  nlohmann::json services = nlohmann::json::parse(GetParam().json);
  services["houseAdSeconds"] = 1.5;  // a good neighbour still applies
  // The JSON is already parsed here; the path is the label that the expected warnings start with.
  s.MergeJson(services, "content/settings.json");
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
  // Unknown names and bad values are worded differently, so the two counts are added and exactly
  // one wording must match. For houseAdSecs only the first does, because "unknown setting " stands
  // between the file name and "services.".
  EXPECT_EQ(log.Count(std::string("content/settings.json: ") + "unknown setting services." + GetParam().member) +
                log.Count(std::string("content/settings.json: services.") + GetParam().member),
            1);
  EXPECT_DOUBLE_EQ(s.houseAdSeconds, 1.5);
  const ServiceSettings defaults;
  EXPECT_EQ(s.storeUrl, defaults.storeUrl);
  EXPECT_EQ(s.httpMaxRedirects, defaults.httpMaxRedirects);
  EXPECT_EQ(s.houseAdAvailable, defaults.houseAdAvailable);
}

// The storeUrl case needs the j delimiter, because its text contains a bracket followed by a
// quote, which would end a plain raw string early.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMemberTest,
    ::testing::Values(BadMemberCase{"Unknown", R"({"houseAdSecs": 2})", "houseAdSecs"},
                      BadMemberCase{"StringForBool", R"({"houseAdAvailable": "no"})", "houseAdAvailable"},
                      BadMemberCase{"FractionForInt", R"({"httpMaxRedirects": 2.5})", "httpMaxRedirects"},
                      BadMemberCase{"TooManyRedirects", R"({"httpMaxRedirects": 99})", "httpMaxRedirects"},
                      BadMemberCase{"ZeroTimeout", R"({"httpConnectTimeoutSeconds": 0})", "httpConnectTimeoutSeconds"},
                      BadMemberCase{"NotAWebAddress", R"j({"storeUrl": "javascript:alert(1)"})j", "storeUrl"},
                      BadMemberCase{"EmptyOpener", R"({"browserCommand": ""})", "browserCommand"},
                      BadMemberCase{"HugeTimeout", R"({"httpRequestTimeoutSeconds": 1e300})", "httpRequestTimeoutSeconds"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file full of junk must not flood the log: the unknown names are gathered into a single line
// that lists a few and counts the rest.
TEST(ServiceSettingsTest, ManyUnknownSettingsGiveOneWarning) {
  test::QuietLog quiet;
  nlohmann::json services = nlohmann::json::object();
  // The JSON object keeps its keys sorted, so junk0 is the first unknown name whatever the
  // insertion order.
  for (int i = 0; i < 100000; ++i) services["junk" + std::to_string(i)] = i;
  services["houseAdSeconds"] = 2.0;
  ServiceSettings s;
  LogCapture log;
  s.MergeJson(services, "content/settings.json");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Count("content/settings.json: 100000 unknown settings ignored: services.junk0, "), 1)
      << log.Lines()[0].text;
  // Five names are listed and the rest only counted: 100000 - 5 = 99995.
  EXPECT_EQ(log.Count(" and 99995 more"), 1) << log.Lines()[0].text;
  EXPECT_DOUBLE_EQ(s.houseAdSeconds, 2.0);
}

struct OverrideCase {
  // Taken with or without the "services." prefix; the cases use both forms.
  const char* key;
  const char* value;
  // Drives all three checks: the return value, the number of warnings (0 or 1) and whether a
  // setting changed.
  bool accepted;
  // Readable in test listings (the default would dump the raw bytes).
  friend void PrintTo(const OverrideCase& c, std::ostream* os) { *os << c.key << "=" << c.value; }
};

class OverrideTest : public ::testing::TestWithParam<OverrideCase> {};

TEST_P(OverrideTest, AppliesOrRefusesWithAWarning) {
  test::QuietLog quiet;
  ServiceSettings s;
  // A snapshot of the settings that the accepted cases touch. A new accepted case needs its
  // setting in both snapshots and a value other than the default, or before and after compare
  // equal and the test fails.
  const nlohmann::json before = {{"seconds", s.houseAdSeconds}, {"available", s.houseAdAvailable},
                                 {"redirects", s.httpMaxRedirects}, {"store", s.storeUrl}};
  LogCapture log;
  EXPECT_EQ(s.ApplyOverride(GetParam().key, GetParam().value), GetParam().accepted);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), GetParam().accepted ? 0 : 1);
  const nlohmann::json after = {{"seconds", s.houseAdSeconds}, {"available", s.houseAdAvailable},
                                {"redirects", s.httpMaxRedirects}, {"store", s.storeUrl}};
  EXPECT_EQ(before != after, GetParam().accepted);
}

// The whole value must parse, so "1s" is refused rather than read as 1. Cases are named by index,
// since keys repeat and contain dots, which test names may not; inserting a case renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(Cases, OverrideTest,
                         ::testing::Values(OverrideCase{"services.houseAdSeconds", "1", true},
                                           OverrideCase{"houseAdSeconds", "0.25", true},
                                           OverrideCase{"services.houseAdAvailable", "false", true},
                                           OverrideCase{"services.httpMaxRedirects", "0", true},
                                           OverrideCase{"services.storeUrl", "https://vantrel.example/s2", true},
                                           OverrideCase{"services.houseAdSeconds", "-1", false},
                                           OverrideCase{"services.houseAdSeconds", "1s", false},
                                           // A rewarded video of inf or nan seconds never ended.
                                           OverrideCase{"services.houseAdSeconds", "inf", false},
                                           OverrideCase{"services.houseAdSeconds", "nan", false},
                                           OverrideCase{"services.houseAdSeconds", "1e300", false},
                                           OverrideCase{"services.houseAdSeconds", "601", false},
                                           OverrideCase{"services.httpConnectTimeoutSeconds", "inf", false},
                                           OverrideCase{"services.houseAdAvailable", "maybe", false},
                                           OverrideCase{"services.httpMaxRedirects", "x", false},
                                           OverrideCase{"services.storeUrl", "file:///etc/passwd", false},
                                           OverrideCase{"services.noSuchSetting", "1", false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace vt
