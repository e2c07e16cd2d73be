// A render texture holds no pixels until something is written, yet reads as a transparent
// picture of its size; a fill of an unwritten texture covers all of it.
#include "platform/render/render_texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vt::test {
namespace {

TEST(RenderTextureTest, UnwrittenReadsTransparentAndAFillCoversItAll) {
  RenderTexture unwritten("Screen", 3, 2);
  uint64_t version = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels = unwritten.CopyPixels(&version, &width, &height);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  ASSERT_EQ(pixels.size(), 3u * 2u * 4u);
  EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint8_t b) { return b == 0; }));

  RenderTexture filled("Screen", 3, 2);
  filled.Fill(10, 20, 30, 40);
  EXPECT_GT(filled.version(), version);
  pixels = filled.CopyPixels();
  ASSERT_EQ(pixels.size(), 3u * 2u * 4u);
  for (size_t i = 0; i < pixels.size(); i += 4) {
    EXPECT_EQ(pixels[i], 10);
    EXPECT_EQ(pixels[i + 3], 40);
  }
}

}  // namespace
}  // namespace vt::test
