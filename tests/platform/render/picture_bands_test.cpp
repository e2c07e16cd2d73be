// A large picture drawn in bands of rows side by side: joined, the bands are the picture drawn
// whole, row for row (each band's edges may round a little differently where a curve crosses
// the seam, never more than a few levels).
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/render/detail/picture_raster.h"

namespace vt::detail {
namespace {

// A backdrop: a gradient sky, soft round clouds and a curved hill across the seams.
const char* const kBackdrop =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"720\" height=\"1280\" viewBox=\"0 0 720 1280\">"
    "<defs><linearGradient id=\"sky\" x1=\"0%\" y1=\"0%\" x2=\"0%\" y2=\"100%\">"
    "<stop offset=\"0\" stop-color=\"#BCE6F5\"/><stop offset=\"1\" stop-color=\"#FFF9EC\"/></linearGradient></defs>"
    "<rect width=\"720\" height=\"1280\" fill=\"url(#sky)\"/>"
    "<circle cx=\"146\" cy=\"322\" r=\"50\" fill=\"#FFF9EC\"/><circle cx=\"500\" cy=\"640\" r=\"90\" fill=\"#DDEEFF\"/>"
    "<path d=\"M0,900 Q180,600 360,980 T720,940 L720,1280 L0,1280 Z\" fill=\"#66AA77\" fill-opacity=\"0.7\"/></svg>";

PictureJob Job() {
  PictureJob job;
  job.key = "backdrop";
  job.file = "backdrop.svg";
  job.text = kBackdrop;
  job.width = 720;
  job.height = 1280;
  return job;
}

TEST(PictureBandsTest, TheJoinedBandsAreThePictureDrawnWhole) {
  PictureJob whole = Job();
  RasterisePicture(whole);
  PictureJob banded = Job();
  SplitIntoBands(banded, kBackdrop, 0.0, 0.0, 720.0, 1280.0);
  ASSERT_EQ(banded.bands.size(), kBands);
  RasterisePicture(banded);
  ASSERT_TRUE(whole.drawn);
  ASSERT_TRUE(banded.drawn) << banded.error;
  ASSERT_EQ(banded.pixels->w, whole.pixels->w);
  ASSERT_EQ(banded.pixels->h, whole.pixels->h);
  EXPECT_EQ(banded.opaque, whole.opaque);
  int worst = 0;
  long differing = 0;
  for (int y = 0; y < whole.pixels->h; ++y) {
    const auto* a = reinterpret_cast<const uint8_t*>(static_cast<const uint8_t*>(whole.pixels->pixels) + y * whole.pixels->pitch);
    const auto* b = reinterpret_cast<const uint8_t*>(static_cast<const uint8_t*>(banded.pixels->pixels) + y * banded.pixels->pitch);
    for (int i = 0; i < whole.pixels->w * 4; ++i) {
      const int d = std::abs(a[i] - b[i]);
      worst = std::max(worst, d);
      differing += d != 0 ? 1 : 0;
    }
  }
  EXPECT_LE(worst, 16);
  EXPECT_LT(differing, 720L * 4 * 8);  // at most a few rows' worth, at the seams
}

TEST(PictureBandsTest, SmallPicturesAndPartsThatDoNotFillTheirSizeAreDrawnWhole) {
  PictureJob small = Job();
  small.width = 300;
  small.height = 400;
  SplitIntoBands(small, kBackdrop, 0.0, 0.0, 720.0, 1280.0);
  EXPECT_TRUE(small.bands.empty());
  PictureJob misfit = Job();  // a part of another shape than the job's size
  SplitIntoBands(misfit, kBackdrop, 0.0, 0.0, 720.0, 900.0);
  EXPECT_TRUE(misfit.bands.empty());
}

}  // namespace
}  // namespace vt::detail
