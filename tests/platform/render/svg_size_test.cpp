// The SVG size probe: sizes read from the root element without drawing, and the bounds of
// the files the game draws (a picture declaring 30000 x 30000 was drawn whole to learn its
// size and crashed at 3.5 GB; a 50 MB file hung for minutes).
#include "platform/render/svg_size.h"

#include <SDL_image.h>  // only to compare with the size SDL_image draws a picture at
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <ostream>
#include <string>

#include "platform/core/log.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_library.h"
#include "support/temp_dir.h"

namespace vt {
namespace {

struct ProbeCase {
  const char* name;
  std::string text;
  float width;   // 0: refused
  float height;
  const char* error;  // fragment of the reason when refused
};
void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }

class SvgProbeTest : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(SvgProbeTest, ReadsTheDeclaredSize) {
  const SvgSize size = ProbeSvgSize(GetParam().text);
  EXPECT_NEAR(size.width, GetParam().width, 1e-3f);
  EXPECT_NEAR(size.height, GetParam().height, 1e-3f);
  if (GetParam().error[0] == '\0') {
    EXPECT_TRUE(size.error.empty()) << size.error;
  } else {
    EXPECT_NE(size.error.find(GetParam().error), std::string::npos) << size.error;
  }
}

const std::string kNs = R"(xmlns="http://www.w3.org/2000/svg")";

INSTANTIATE_TEST_SUITE_P(
    Texts, SvgProbeTest,
    ::testing::Values(
        ProbeCase{"WidthAndHeight", "<svg " + kNs + R"( width="80" height="40" viewBox="0 0 8 4"/>)", 80, 40, ""},
        ProbeCase{"AfterDeclarationAndComment",
                  "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- a <svg width='1' height='1'> in a comment -->\n"
                  "<!DOCTYPE svg>\n<svg\n  width='12.5px'\n  height = \"20\" " + kNs + "><rect/></svg>",
                  12.5f, 20, ""},
        ProbeCase{"Units", R"(<svg width="1in" height="72pt">)", 96, 96, ""},
        ProbeCase{"ViewBoxOnly", R"(<svg viewBox="0,0 300 150">)", 300, 150, ""},
        ProbeCase{"PercentFallsBackToViewBox", R"(<svg width="100%" height="50%" viewBox="-5 -5 64 32">)", 64, 32, ""},
        ProbeCase{"QuotedAngleBracket", R"(<svg data-x="a>b" width="10" height="20">)", 10, 20, ""},
        ProbeCase{"DeclaredHuge", R"(<svg width="30000" height="30000">)", 0, 0, "declares 30000 x 30000 pixels"},
        ProbeCase{"DeclaredBeyondDouble", R"(<svg width="1e999" height="10">)", 0, 0, "declares no width"},
        ProbeCase{"NoSize", R"(<svg><rect width="10" height="10"/></svg>)", 0, 0, "declares no width"},
        ProbeCase{"Empty", R"(<svg width="0" height="10">)", 0, 0, "empty size"},
        ProbeCase{"Negative", R"(<svg width="-10" height="10">)", 0, 0, "empty size"},
        ProbeCase{"NotAPicture", "<html><svg width='1' height='1'></html>", 0, 0, "no <svg> root element"},
        ProbeCase{"UnclosedTag", R"(<svg width="10" height="10")", 0, 0, "no <svg> root element"},
        ProbeCase{"RootPastTheProbe", std::string(kSvgProbeBytes, ' ') + R"(<svg width="10" height="10">)", 0, 0,
                  "no <svg> root element"}),
    [](const auto& info) { return std::string(info.param.name); });

// The probe gives the size SDL_image draws each of the game's pictures at when asked for its
// own size.
TEST(SvgProbeContentTest, AgreesWithTheDrawnSizeOfEveryContentPicture) {
  int checked = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(VANTREL_CONTENT_DIR)) {
    if (e.path().extension() != ".svg") continue;
    SpriteLibrary library(VANTREL_CONTENT_DIR);
    const Vec2 probed = library.NativeSize(Sprite(e.path().string()));
    SDL_Surface* drawn = IMG_Load(e.path().string().c_str());
    ASSERT_NE(drawn, nullptr) << e.path();
    EXPECT_EQ(probed.x, static_cast<float>(drawn->w)) << e.path();
    EXPECT_EQ(probed.y, static_cast<float>(drawn->h)) << e.path();
    SDL_FreeSurface(drawn);
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

TEST(SvgProbeFileTest, FilesPastTheBoundsAreNotDrawnAndSaySoOnce) {
  test::TempDir dir;
  {
    std::ofstream(dir / "huge.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="30000" height="30000">)"
                                    << R"(<rect width="30000" height="30000" fill="red"/></svg>)";
    std::ofstream big(dir / "big.svg");
    big << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)";
    const std::string rect = R"(<rect width="1" height="1"/>)" "\n";
    for (std::uintmax_t written = 0; written <= kMaxSvgFileBytes; written += rect.size()) big << rect;
    big << "</svg>";
  }
  const Log::Echo saved = Log::GetEcho();
  Log::SetEcho(Log::Echo::Silent);
  LogCapture log;
  SpriteLibrary library(dir.path());
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(library.NativeSize(Sprite("huge")).x, 0.0f);
    EXPECT_EQ(library.NativeSize(Sprite("big")).x, 0.0f);
  }
  Log::SetEcho(saved);
  EXPECT_EQ(log.Count("huge.svg declares 30000 x 30000 pixels, more than 16384 on a side; it is not drawn"), 1);
  EXPECT_EQ(log.Count("big.svg is "), 1);
  EXPECT_EQ(log.Count("more than the 4194304 an SVG picture may have"), 1);
}

}  // namespace
}  // namespace vt
