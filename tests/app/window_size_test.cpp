// window.json in the data folder: a size that is not a usable pair of whole numbers leaves the
// default size, with one warning naming the file, instead of aborting every windowed start.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "app/window_size.h"
#include "platform/core/log.h"
#include "support/temp_dir.h"

namespace vantrel {
namespace {

struct SizeCase {
  std::string name;
  std::string text;
  int width;   // what LoadWindowSize leaves, from 540 x 960
  int height;
  bool warns;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class WindowSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(WindowSizeTest, LoadsOrKeepsTheDefault) {
  vt::test::TempDir dir;
  const auto file = dir / kWindowFile;
  std::ofstream(file) << GetParam().text;
  const vt::Log::Echo saved = vt::Log::GetEcho();
  vt::Log::SetEcho(vt::Log::Echo::Silent);
  vt::LogCapture log;
  int w = kDefaultWidth;
  int h = kDefaultHeight;
  LoadWindowSize(file, w, h);
  vt::Log::SetEcho(saved);
  EXPECT_EQ(w, GetParam().width);
  EXPECT_EQ(h, GetParam().height);
  EXPECT_EQ(log.Count(file.string()), GetParam().warns ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, WindowSizeTest,
    ::testing::Values(SizeCase{"Saved", R"({"width": 720, "height": 1280})", 720, 1280, false},
                      // Not numbers: these aborted every windowed start.
                      SizeCase{"WidthAString", R"({"width": "wide", "height": 1280})", 540, 960, true},
                      SizeCase{"HeightNull", R"({"width": 720, "height": null})", 540, 960, true},
                      SizeCase{"HeightAList", R"({"width": 720, "height": [1]})", 540, 960, true},
                      SizeCase{"WidthFractional", R"({"width": 720.5, "height": 1280})", 540, 960, true},
                      SizeCase{"WidthHuge", R"({"width": 1e300, "height": 1280})", 540, 960, true},
                      SizeCase{"WidthNegative", R"({"width": -720, "height": 1280})", 540, 960, true},
                      SizeCase{"TooSmall", R"({"width": 10, "height": 10})", 540, 960, true},
                      SizeCase{"NotJson", "width=720", 540, 960, true},
                      SizeCase{"NotAnObject", "[720, 1280]", 540, 960, true}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vantrel
