/*
 * Holds an RGBA picture that can be written and copied out on different threads, with one mutex
 * guarding pixels, size and version together. Each accepted Write or Fill raises the version, so a
 * reader can compare numbers and copy only after a change.
 */
#include "platform/render/render_texture.h"

#include <algorithm>
#include <cstring>

namespace vt {

RenderTexture::RenderTexture(std::string name, int width, int height)
    : name_(std::move(name)),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)) {}

void RenderTexture::Write(const uint8_t* rgba, int width, int height, int pitch) {
  if (rgba == nullptr || width < 1 || height < 1) return;
  const size_t row = static_cast<size_t>(width) * 4u;
  // A pitch of 0 or less means tightly packed rows. At width 360 a row is 1440 bytes; with a pitch
  // of 1536 the last 96 bytes of each source row are skipped.
  const size_t stride = pitch > 0 ? static_cast<size_t>(pitch) : row;
  std::lock_guard<std::mutex> lock(mutex_);
  width_ = width;
  height_ = height;
  pixels_.resize(row * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    std::memcpy(pixels_.data() + row * static_cast<size_t>(y), rgba + stride * static_cast<size_t>(y), row);
  }
  ++version_;
}

void RenderTexture::Fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  std::lock_guard<std::mutex> lock(mutex_);
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4u);
  for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
    pixels_[i] = r;
    pixels_[i + 1] = g;
    pixels_[i + 2] = b;
    pixels_[i + 3] = a;
  }
  ++version_;
}

uint64_t RenderTexture::version() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return version_;
}

std::vector<uint8_t> RenderTexture::CopyPixels(uint64_t* version, int* width, int* height) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (version != nullptr) *version = version_;
  if (width != nullptr) *width = width_;
  if (height != nullptr) *height = height_;
  // Before the first Write or Fill the caller still gets a buffer matching the reported size, all
  // transparent black.
  if (pixels_.empty()) return std::vector<uint8_t>(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4u, 0);
  return pixels_;
}

}  // namespace vt
