// The SVG size probe: sizes read from the root element without drawing, and the bounds of
// the files the game draws (a picture declaring 30000 x 30000 was drawn whole to learn its
// size and crashed at 3.5 GB; a 50 MB file hung for minutes).
#include "platform/render/svg_size.h"

#include <SDL_image.h>  // only to compare with the size SDL_image draws a picture at
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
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
// GoogleTest finds this overload by the argument's type and prints the name in place of the raw
// bytes of the struct.
void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }

class SvgProbeTest : public ::testing::TestWithParam<ProbeCase> {};

// Serves accepted and refused texts alike: a refused one must give a size of 0 x 0 along with its
// reason.
TEST_P(SvgProbeTest, ReadsTheDeclaredSize) {
  const SvgSize size = ProbeSvgSize(GetParam().text);
  EXPECT_NEAR(size.width, GetParam().width, 1e-3f);
  EXPECT_NEAR(size.height, GetParam().height, 1e-3f);
  // An empty fragment needs its own branch, since find would match it in any error text.
  if (GetParam().error[0] == '\0') {
    EXPECT_TRUE(size.error.empty()) << size.error;
  } else {
    EXPECT_NE(size.error.find(GetParam().error), std::string::npos) << size.error;
  }
}

// Some probe cases leave this attribute out, so a size is read without it too. In the narrowing
// cases it stands for the attributes that must survive.
const std::string kNs = R"(xmlns="http://www.w3.org/2000/svg")";

// Units convert at 96 pixels an inch, so 1in and 72pt both give 96. Without a usable width and
// height the last two numbers of the viewBox count: "-5 -5 64 32" gives 64 x 32. A quoted > does
// not end the tag, and neither the <svg> in a comment nor the size of an inner rect is taken for
// the root's. 1e999 is beyond a double and counts as no width. In the last case the leading spaces
// fill the whole probed length, so the root lies past it.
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
    // A new library for each picture keeps the answer independent of the pictures before it.
    SpriteLibrary library(VANTREL_CONTENT_DIR);
    const Vec2 probed = library.NativeSize(Sprite(e.path().string()));
    SDL_Surface* drawn = IMG_Load(e.path().string().c_str());
    ASSERT_NE(drawn, nullptr) << e.path();
    // The comparison is exact and a surface has whole sides, so a content picture that declares a
    // fraction of a pixel would fail here.
    EXPECT_EQ(probed.x, static_cast<float>(drawn->w)) << e.path();
    EXPECT_EQ(probed.y, static_cast<float>(drawn->h)) << e.path();
    SDL_FreeSurface(drawn);
    ++checked;
  }
  // Without this a wrong or empty content directory would pass with nothing compared.
  EXPECT_GT(checked, 10);
}

TEST(SvgProbeFileTest, FilesPastTheBoundsAreNotDrawnAndSaySoOnce) {
  test::TempDir dir;
  {
    std::ofstream(dir / "huge.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="30000" height="30000">)"
                                    << R"(<rect width="30000" height="30000" fill="red"/></svg>)";
    // This stream closes at the end of the block, so the file is complete before the library looks
    // at it.
    std::ofstream big(dir / "big.svg");
    big << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">)";
    const std::string rect = R"(<rect width="1" height="1"/>)" "\n";
    // The declared 10 x 10 is harmless, which leaves the file's length as the reason to refuse it.
    // At 29 bytes a line and a bound of 4194304, the loop writes 144632 lines, or 4194328 bytes.
    for (std::uintmax_t written = 0; written <= kMaxSvgFileBytes; written += rect.size()) big << rect;
    big << "</svg>";
  }
  const Log::Echo saved = Log::GetEcho();
  Log::SetEcho(Log::Echo::Silent);
  LogCapture log;
  SpriteLibrary library(dir.path());
  // The second round asks for the same pictures again. The counts of 1 below show that it repeats
  // no message.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(library.NativeSize(Sprite("huge")).x, 0.0f);
    EXPECT_EQ(library.NativeSize(Sprite("big")).x, 0.0f);
  }
  // The checks above are EXPECTs, which don't leave the function, so the saved echo is put back
  // even when one fails.
  Log::SetEcho(saved);
  EXPECT_EQ(log.Count("huge.svg declares 30000 x 30000 pixels, more than 16384 on a side; it is not drawn"), 1);
  // The message is matched in two fragments, around the file size that stands between them.
  EXPECT_EQ(log.Count("big.svg is "), 1);
  EXPECT_EQ(log.Count("more than the 4194304 an SVG picture may have"), 1);
}

// Narrowing the root element: refused where the narrowed picture could not match the whole
// one, and otherwise a picture of exactly the part's size.
struct NarrowCase {
  const char* name;
  std::string root;  // the root element's start tag
  // The part is in pixels of the declared size, not in viewBox units: 72mm is about 272 pixels, so
  // a part 50 wide fits a picture whose viewBox is 36 wide.
  double x, y, width, height;
  bool narrowed;
};
void PrintTo(const NarrowCase& c, std::ostream* os) { *os << c.name; }
class SvgNarrowTest : public ::testing::TestWithParam<NarrowCase> {};

TEST_P(SvgNarrowTest, NarrowsOnlyWhatCanBeDrawnTheSame) {
  const NarrowCase& c = GetParam();
  // The comment holds an <svg> of its own, so narrowing the first match in the text instead of the
  // root would be caught.
  const std::string text = "<?xml version=\"1.0\"?>\n<!-- a <svg> in a comment -->\n" + c.root +
                           "<rect width=\"10\" height=\"10\"/></svg>\n";
  const std::string out = NarrowSvgView(text, c.x, c.y, c.width, c.height);
  // An empty string is how narrowing says no.
  if (!c.narrowed) {
    EXPECT_TRUE(out.empty()) << out;
    return;
  }
  const SvgSize size = ProbeSvgSize(out);
  EXPECT_NEAR(size.width, c.width, 1e-4) << out;
  EXPECT_NEAR(size.height, c.height, 1e-4) << out;
  EXPECT_NE(out.find("<!-- a <svg> in a comment -->"), std::string::npos) << "what comes before the root stays";
  EXPECT_NE(out.find("<rect width=\"10\" height=\"10\"/></svg>"), std::string::npos) << "the body stays";
  EXPECT_NE(out.find(kNs), std::string::npos) << "other attributes stay";
}

// A part may touch the edge, as 40 + 40 = 80 does, but not pass it, as 50 + 40 = 90 does. The
// viewBox must have the shape of the picture: 36 x 64 matches 72mm x 128mm, while 80 x 40 in a
// square does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, SvgNarrowTest,
    ::testing::Values(
        NarrowCase{"SameUnits", "<svg " + kNs + R"( width="720" height="1280" viewBox="0 0 720 1280">)", 100, 200, 300, 400, true},
        NarrowCase{"ScaledViewBox", "<svg " + kNs + R"( width="72mm" height="128mm" viewBox="10,20 36,64">)", 0, 0, 50, 60, true},
        NarrowCase{"SizeFromTheViewBox", "<svg " + kNs + R"( viewBox="0 0 80 40">)", 40, 0, 40, 40, true},
        NarrowCase{"NoViewBox", "<svg " + kNs + R"( width="80" height="80">)", 0, 0, 40, 40, false},
        NarrowCase{"ViewBoxOfAnotherShape", "<svg " + kNs + R"( width="80" height="80" viewBox="0 0 80 40">)", 0, 0, 40, 40, false},
        NarrowCase{"PartOutside", "<svg " + kNs + R"( width="80" height="80" viewBox="0 0 80 80">)", 50, 0, 40, 40, false},
        NarrowCase{"EmptyPart", "<svg " + kNs + R"( width="80" height="80" viewBox="0 0 80 80">)", 0, 0, 0, 40, false},
        NarrowCase{"RelativeSize", "<svg " + kNs + R"( width="100%" height="80" viewBox="0 0 80 80">)", 0, 0, 40, 40, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture larger than the screen, drawn only where the screen shows it, has the whole
// picture's pixels there: flat areas exactly, curved edges within the rasteriser's own curve
// tolerance (a quarter pixel). Hard edges of full contrast show any shift.
TEST(SvgNarrowDrawTest, APartDrawsAsTheSamePixelsOfTheWholePicture) {
  const std::string text = "<svg " + kNs + R"svg( width="720" height="1280" viewBox="0 0 720 1280">
<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#000"/><stop offset="1" stop-color="#f0f"/></linearGradient></defs>
<rect width="720" height="1280" fill="url(#g)"/>
<circle cx="300" cy="400" r="123.3" fill="#fff"/><rect x="401.3" y="777.7" width="211" height="97" rx="20" fill="#0f0"/>
<path d="M0,1180 Q180,1120 360,1170 T720,1160 L720,1280 L0,1280 Z" fill="#00f" fill-opacity="0.5"/></svg>)svg";
  const SvgSize native = ProbeSvgSize(text);
  ASSERT_TRUE(native.error.empty()) << native.error;
  const int width = 940, height = 1670;  // the whole picture as a level shows it
  const SDL_Rect part{110, 195, 720, 1280};
  // The smaller ratio keeps the shape: 1670 / 1280 = 1.3047 against 940 / 720 = 1.3056, so the
  // whole picture comes out about 939.4 wide.
  const double scale = std::min(width / static_cast<double>(native.width), height / static_cast<double>(native.height));
  // The stream reads the string in place, so the string must outlive it. The loader leaves the
  // stream open, hence the close after each load.
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
  SDL_Surface* whole = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  // Dividing by the scale takes the part from drawn pixels back to the picture's own: x 110
  // becomes 84.3 and the width 720 becomes 551.9.
  const std::string narrowed = NarrowSvgView(text, part.x / scale, part.y / scale, part.w / scale, part.h / scale);
  ASSERT_FALSE(narrowed.empty());
  rw = SDL_RWFromConstMem(narrowed.data(), static_cast<int>(narrowed.size()));
  SDL_Surface* shown = IMG_LoadSizedSVG_RW(rw, part.w, part.h);
  SDL_RWclose(rw);
  ASSERT_NE(whole, nullptr);
  ASSERT_NE(shown, nullptr);
  // The loops below run over the part's size, so a smaller surface would be read past its end. A
  // larger one does no harm.
  ASSERT_GE(shown->w, part.w);
  ASSERT_GE(shown->h, part.h);
  long differing = 0;
  int largest = 0;
  for (int y = 0; y < part.h; ++y) {
    // The whole picture is read from the part's corner, 195 rows down and 110 pixels of four bytes
    // in; the narrowed one from its own corner.
    const auto* a = static_cast<const uint8_t*>(whole->pixels) + (y + part.y) * whole->pitch + part.x * 4;
    const auto* b = static_cast<const uint8_t*>(shown->pixels) + y * shown->pitch;
    for (int i = 0; i < part.w * 4; ++i) {
      const int d = std::abs(a[i] - b[i]);
      differing += d > 0 ? 1 : 0;
      largest = std::max(largest, d);
    }
  }
  // A quarter of the full contrast of 255 is just under 64.
  EXPECT_LE(largest, 64) << "an edge moved by more than a quarter pixel";
  // Channels are counted, not pixels: one in a hundred of 720 x 1280 x 4 is 36864.
  EXPECT_LT(differing, static_cast<long>(part.w) * part.h * 4 / 100) << "more than the curved edges differ";
  SDL_FreeSurface(whole);
  SDL_FreeSurface(shown);
}

}  // namespace
}  // namespace vt
