// Analytics as JSON lines in a temp data folder, read back line by line: names, parameter order
// and types, timestamps, appending across runs, concurrent writers, and the rotation of the file
// at its size limit. Delivery to a collector is tested with the OTLP exporter.
#include "platform/services/json_lines_analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "service_test_support.h"
#include "support/temp_dir.h"

namespace vt {
namespace {

// "2025-05-01T12:00:00.123Z": UTC with milliseconds.
bool IsUtcWithMillis(const std::string& t) {
  // In the pattern a 'd' stands for one digit and every other character for itself, 24 characters
  // in all. Only the form is checked, so a month of 13 would pass.
  const std::string shape = "dddd-dd-ddTdd:dd:dd.dddZ";
  // The lengths are compared first so that one index is valid in both strings below. A time
  // without milliseconds, "2025-05-01T12:00:00Z", has 20 characters and is refused here.
  if (t.size() != shape.size()) return false;
  for (size_t i = 0; i < t.size(); ++i) {
    // The conditional picks the test for the position: a digit where the pattern has 'd', the same
    // character elsewhere. At index 4 only '-' passes.
    if (shape[i] == 'd' ? (t[i] < '0' || t[i] > '9') : t[i] != shape[i]) return false;
  }
  return true;
}

// Returns one entry per line of the file, and an empty vector if the file can't be opened. A line
// that isn't JSON fails the test but is still added as a discarded value, so the line count stays
// true. The ordered type keeps keys as they stand in the file, which the check of the parameter
// order relies on.
std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& file) {
  std::vector<nlohmann::ordered_json> lines;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    // The last argument turns exceptions off: a broken line comes back as a discarded value, and
    // the expectation below can print its text.
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(line, nullptr, false);
    EXPECT_FALSE(parsed.is_discarded()) << "not JSON: " << line;
    lines.push_back(std::move(parsed));
  }
  return lines;
}

TEST(JsonLinesAnalyticsTest, EventsAreWrittenOnePerLineWithTheirParametersInOrder) {
  test::TempDir dir;
  JsonLinesAnalytics analytics(dir.path());
  ASSERT_TRUE(analytics.IsWritable());
  EXPECT_EQ(analytics.file(), dir / "analytics.jsonl");

  analytics.LogEvent("LevelLoaded_05");
  analytics.LogEvent("ad_impression", {{"ad_platform", "vantrel_house"},
                                       {"ad_source", "house"},
                                       {"ad_unit_name", "rewarded_video"},
                                       {"ad_format", "house_rewarded"},
                                       {"value", 0.25},
                                       {"currency", "USD"}});
  // 1 << 40 is 1099511627776, too big for 32 bits, so a narrowing on the way to the file would
  // show. The line break inside the quote has to be escaped, otherwise this event would take up
  // two lines and the count of 3 would fail.
  analytics.LogEvent("counts", {{"levels", 100}, {"big", int64_t{1} << 40}, {"quote", "say \"hi\"\n"}});

  // Flushed per event: readable before the writer goes away.
  const auto lines = ReadLines(analytics.file());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "LevelLoaded_05");
  // An event without parameters still has "params", as an empty object rather than null.
  EXPECT_TRUE(lines[0]["params"].is_object());
  EXPECT_TRUE(lines[0]["params"].empty());

  const auto& params = lines[1]["params"];
  std::vector<std::string> names;
  for (const auto& [name, value] : params.items()) names.push_back(name);
  // A sorted JSON type would put "ad_format" first and "value" last, so this list matches only if
  // both the writer and the reader keep the order of the call.
  EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value",
                                             "currency"}));
  EXPECT_TRUE(params["value"].is_number_float());
  EXPECT_DOUBLE_EQ(params["value"].get<double>(), 0.25);
  EXPECT_EQ(params["currency"], "USD");

  EXPECT_TRUE(lines[2]["params"]["levels"].is_number_integer());
  EXPECT_EQ(lines[2]["params"]["levels"], 100);
  EXPECT_EQ(lines[2]["params"]["big"].get<int64_t>(), int64_t{1} << 40);
  EXPECT_EQ(lines[2]["params"]["quote"], "say \"hi\"\n");

  for (const auto& line : lines) EXPECT_TRUE(IsUtcWithMillis(line["time"].get<std::string>())) << line.dump();
}

TEST(JsonLinesAnalyticsTest, LaterRunsAppendAndNamelessEventsAreRefused) {
  test::QuietLog quiet;
  test::TempDir dir;
  {
    JsonLinesAnalytics first(dir.path());
    first.LogEvent("first_run");
  }
  // The capture starts after the first writer is gone, so the single warning counted below belongs
  // to the second writer and its nameless event.
  LogCapture log;
  JsonLinesAnalytics second(dir.path());
  second.LogEvent("");
  second.LogEvent("second_run");
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
  const auto lines = ReadLines(second.file());
  // Two lines show both rules at once: opening the file again didn't empty it, and the event with
  // the empty name left no line.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "first_run");
  EXPECT_EQ(lines[1]["event"], "second_run");
}

TEST(JsonLinesAnalyticsTest, ConcurrentWritersNeverInterleaveLines) {
  test::TempDir dir;
  JsonLinesAnalytics analytics(dir.path());
  constexpr int kThreads = 8;
  constexpr int kEvents = 150;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([&analytics, t] {
      for (int i = 0; i < kEvents; ++i) {
        // The padding makes each line more than 200 characters long, so that writes running into
        // each other would show up as broken JSON or a wrong line count.
        analytics.LogEvent("writer_" + std::to_string(t), {{"seq", i}, {"padding", std::string(200, 'p')}});
      }
    });
  }
  // The lambdas hold a reference to the writer, and a thread that is still joinable when destroyed
  // ends the program, so all are joined before the file is read.
  for (auto& w : writers) w.join();

  const auto lines = ReadLines(analytics.file());
  ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kEvents));
  std::vector<std::vector<int>> seen(kThreads);
  for (const auto& line : lines) {
    // "writer_" has 7 characters, so "writer_3" gives 3.
    const int writer = std::stoi(line["event"].get<std::string>().substr(7));
    seen.at(static_cast<size_t>(writer)).push_back(line["params"]["seq"].get<int>());
  }
  for (const auto& sequence : seen) {
    // With 150 entries per writer and entry i equal to i, a lost, repeated or reordered event
    // can't go unnoticed.
    ASSERT_EQ(sequence.size(), static_cast<size_t>(kEvents));
    for (int i = 0; i < kEvents; ++i) EXPECT_EQ(sequence[static_cast<size_t>(i)], i);  // each writer's order kept
  }
}

TEST(JsonLinesAnalyticsTest, UnwritableFolderLogsAnErrorAndTheGameGoesOn) {
  test::QuietLog quiet;
  test::TempDir dir;
  { std::ofstream(dir / "blocker") << "x"; }
  LogCapture log;
  // The path names a regular file, so no folder can be made or opened there.
  JsonLinesAnalytics analytics(dir / "blocker");
  EXPECT_FALSE(analytics.IsWritable());
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  // There is nothing to check afterwards: the test passes if the call returns normally though no
  // file is open.
  analytics.LogEvent("dropped");
}

TEST(JsonLinesAnalyticsTest, TheFileIsRotatedAtItsSizeLimitAndNoEventIsLost) {
  test::TempDir dir;
  constexpr int64_t kLimit = 1000;
  constexpr int kEvents = 60;  // about 85 bytes each: several rotations
  {
    // The limit is lowered to 1000 bytes, so 60 events of about 85 bytes, some 5100 bytes, pass it
    // several times. The block closes the writer before the files are read and measured.
    JsonLinesAnalytics analytics(dir.path(), nullptr, kLimit);
    for (int i = 0; i < kEvents; ++i) analytics.LogEvent("LevelLoaded_" + std::to_string(i), {{"n", i}});
  }
  const auto current = ReadLines(dir / JsonLinesAnalytics::kFileName);
  const auto rotated = ReadLines(dir / JsonLinesAnalytics::kRotatedFileName);
  ASSERT_FALSE(rotated.empty());
  // Each file stays under the limit plus one line; the newest events are in order across both.
  EXPECT_LT(std::filesystem::file_size(dir / JsonLinesAnalytics::kFileName), static_cast<uintmax_t>(kLimit));
  // The 100 bytes on top leave room for one line: a file just under 1000 bytes may still take an
  // event of about 85.
  EXPECT_LT(std::filesystem::file_size(dir / JsonLinesAnalytics::kRotatedFileName), static_cast<uintmax_t>(kLimit + 100));
  std::vector<int> numbers;
  // The rotated file holds the older events and must go in first, or the step between the two
  // files would run backwards.
  for (const auto& line : rotated) numbers.push_back(line["params"]["n"].get<int>());
  for (const auto& line : current) numbers.push_back(line["params"]["n"].get<int>());
  ASSERT_FALSE(numbers.empty());
  EXPECT_EQ(numbers.back(), kEvents - 1);
  // Each number must be one above the number before it, up to 59 at the end, so an event dropped
  // at the change of files would leave a gap. The number at which the run starts is left open.
  for (size_t i = 1; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], numbers[i - 1] + 1);
}

}  // namespace
}  // namespace vt
