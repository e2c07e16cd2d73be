// RenderTexture: an RGBA picture written at run time (video frames) that a sprite or UI image can
// show. Pixels live in memory; the renderer uploads them when they changed since the last frame
// it drew. Write may be called from any thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace vt {

class RenderTexture {
 public:
  // Size in pixels (each >= 1; smaller values are raised to 1). Starts fully transparent.
  RenderTexture(std::string name, int width, int height);

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Replaces the picture. `rgba` holds width * height pixels of R, G, B, A bytes, rows top to
  // bottom, `pitch` bytes apart (0: tightly packed). A picture of another size resizes the texture.
  void Write(const uint8_t* rgba, int width, int height, int pitch = 0);
  // Fills every pixel with one colour (bytes).
  void Fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

  // Incremented by every write; the renderer compares it with what it uploaded.
  uint64_t version() const;
  // A copy of the pixels with their version, taken under the lock.
  std::vector<uint8_t> CopyPixels(uint64_t* version = nullptr, int* width = nullptr, int* height = nullptr) const;

 private:
  std::string name_;
  mutable std::mutex mutex_;
  int width_;
  int height_;
  // Empty until the first Write or Fill (a texture nothing is ever written to, such as the
  // cross-promotion video's in a headless run, costs no pixel memory); empty reads as transparent.
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
};

}  // namespace vt
