// Upright copies of pictures and translucent fills straight into the headless target, several
// times faster than the software renderer's own: each row of a picture is kept as runs of see-through pixels
// (skipped), opaque pixels (moved whole) and partly see-through pixels (blended with the
// renderer's own arithmetic, so the result is the same to the byte).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace vt::detail {

class SpanPicture {
 public:
  // The picture of `surface` (any pixel format SDL converts to ARGB8888); null when it cannot
  // be read.
  static std::unique_ptr<SpanPicture> From(SDL_Surface* surface);

  int width() const { return width_; }
  int height() const { return height_; }
  // Pixels kept (the see-through ones are not).
  size_t keptPixels() const { return pixels_.size(); }

  // Draws the part `src` of the picture (clipped to the picture) with its top-left corner at
  // (`x`, `y`) of `target` (ARGB8888), inside `clip` (target pixels) and the target's bounds,
  // blended as SDL_BLENDMODE_BLEND with no colour or alpha modulation.
  void Copy(SDL_Surface* target, const SDL_Rect& src, int x, int y, const SDL_Rect& clip) const;

  // One pixel `s` blended over `d` (both ARGB8888) as the copy does it.
  static uint32_t Blend(uint32_t s, uint32_t d);

 private:
  struct Run {
    uint16_t x = 0;       // first pixel of the run in its row
    uint16_t length = 0;  // pixels
    bool opaque = false;  // every pixel at alpha 255
    uint32_t first = 0;   // index of its first pixel in pixels_
  };
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;   // the runs' pixels, row after row
  std::vector<Run> runs_;          // row after row, left to right
  std::vector<uint32_t> rowRuns_;  // runs of row y: [rowRuns_[y], rowRuns_[y + 1])
};

// Fills `rect` of `target` (ARGB8888), inside `clip` and the target's bounds, with `colour`
// blended over it as SDL_BLENDMODE_BLEND does.
void FillBlended(SDL_Surface* target, const SDL_Rect& rect, const SDL_Rect& clip, SDL_Color colour);

// True when SpanPicture::Copy gives the same pixels as SDL's software renderer copying a blended
// picture into an ARGB8888 surface: checked by drawing a small probe through both (every alpha
// over varied colours). Another SDL build or CPU may blend with other rounding; then the
// renderer's own copy is to be used.
bool SpanCopyMatchesSoftwareRenderer();
// The same for FillBlended against the renderer's blended rectangle fill.
bool FillBlendedMatchesSoftwareRenderer();

}  // namespace vt::detail
