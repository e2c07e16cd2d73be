/*
 * Turns a surface once into rows of kept pixels, then copies clipped parts of it, and blends flat
 * fills, by writing 32-bit target pixels directly. From fills three linked stores that Copy later
 * walks: row to runs, run to pixels. Copy moves opaque runs with memcpy and hands the others to
 * BlendRun, which has to agree with Blend on every pixel. FillBlended stands apart and divides by
 * 255 where Blend divides by 256, so the two formulas cannot be swapped. The two probes draw one
 * pattern through SDL's software renderer and through this code and compare the bytes, doing the
 * whole test again on each call.
 */
#include "platform/render/detail/span_copy.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vt::detail {

namespace {

// The probe's size: one row per alpha value and 64 colour pairs.
constexpr int kProbeWidth = 64;
// Rows are used as alpha values in both probes, so this height is tied to the 8-bit alpha range.
constexpr int kProbeHeight = 256;

// Scrambles a counter so that neighbouring inputs give unlike colours. It keeps no state, so the
// probes see the same pattern on each run and a mismatch can be repeated.
uint32_t Mix(uint32_t v) {
  v ^= v >> 16;
  v *= 0x7feb352du;
  v ^= v >> 15;
  v *= 0x846ca68bu;
  v ^= v >> 16;
  return v;
}

// Pixels of a run whose alphas are all 1..254 blended over `to`, as Blend does: four at a
// time where the CPU has SSE2 (the same products, shifts and sums in 16-bit lanes).
void BlendRun(const uint32_t* from, uint32_t* to, int count) {
  // Neither end of the alpha range may reach this loop, because the formula is inexact there: at
  // alpha 255 a channel of 200 would become 200 x 255 / 256 = 199, and at alpha 0 a target of 200
  // would darken to 199 as well.
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i all = _mm_set1_epi16(255);
  // OR with this turns the alpha channel's own multiplier into 255 and leaves the colour channels
  // multiplied by the pixel's alpha. For alpha 128 the alpha lane gives 128 x 255 / 256 = 127, the
  // same as the first term of Blend's outA.
  const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  for (; i + 4 <= count; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
    __m128i out[2];
    for (int half = 0; half < 2; ++half) {
      const __m128i s16 = half == 0 ? _mm_unpacklo_epi8(s, zero) : _mm_unpackhi_epi8(s, zero);
      const __m128i d16 = half == 0 ? _mm_unpacklo_epi8(d, zero) : _mm_unpackhi_epi8(d, zero);
      // Each pixel's alpha in all four of its lanes.
      const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
      // A product reaches at most 255 x 255 = 65025, which fits an unsigned 16-bit lane. The shift
      // must be the logical one, as an arithmetic shift would take values from 32768 up as
      // negative.
      const __m128i first = _mm_srli_epi16(_mm_mullo_epi16(s16, _mm_or_si128(a, alphaLane)), 8);
      // XOR with 255 equals 255 - alpha for an 8-bit alpha: 128 gives 127.
      const __m128i second = _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_xor_si128(a, all)), 8);
      out[half] = _mm_add_epi16(first, second);
    }
    // The two terms sum to at most 254, so the saturating pack does not clip. out[0] holds the
    // first two pixels and has to stay the first argument.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(out[0], out[1]));
  }
#endif
  // Up to three last pixels, or the whole run without SSE2, go through Blend, so a change to its
  // arithmetic has to be made in the lanes above too.
  for (; i < count; ++i) to[i] = SpanPicture::Blend(from[i], to[i]);
}

}  // namespace

uint32_t SpanPicture::Blend(uint32_t s, uint32_t d) {
  const uint32_t a = s >> 24;
  // Both ends return early because the formula below would be one step off for most values. From
  // drops or marks such pixels, so BlendRun does not depend on these two lines.
  if (a == 0) return d;
  if (a == 255) return s;
  // Per channel: (source x alpha) / 256 + (target x (255 - alpha)) / 256, each rounded down;
  // the alpha channel takes the source's alpha x 255 as its first term.
  const uint32_t na = 255 - a;
  // Since the shifts divide by 256, an opaque target does not keep alpha 255: under a source alpha
  // of 128 it ends at 127 + 126 = 253. A red of 200 over 100 at that alpha gives 100 + 49 = 149.
  const uint32_t outA = ((255 * a) >> 8) + (((d >> 24) * na) >> 8);
  const uint32_t outR = ((((s >> 16) & 0xff) * a) >> 8) + ((((d >> 16) & 0xff) * na) >> 8);
  const uint32_t outG = ((((s >> 8) & 0xff) * a) >> 8) + ((((d >> 8) & 0xff) * na) >> 8);
  const uint32_t outB = (((s & 0xff) * a) >> 8) + (((d & 0xff) * na) >> 8);
  return (outA << 24) | (outR << 16) | (outG << 8) | outB;
}

// Scans each row left to right and starts a new run whenever the kind of pixel changes. Alphas 0,
// 255, 255, 128, 0 give two runs: x 1, length 2, opaque, first 0; and x 3, length 1, not opaque,
// first 2. The given surface stays the caller's; only a converted copy is freed here.
std::unique_ptr<SpanPicture> SpanPicture::From(SDL_Surface* surface) {
  // A run keeps its column and length in 16 bits, so a wider picture is refused rather than
  // wrapped.
  if (surface == nullptr || surface->w <= 0 || surface->h <= 0 || surface->w > 0xffff) return nullptr;
  SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (argb == nullptr) return nullptr;
  auto out = std::make_unique<SpanPicture>();
  out->width_ = argb->w;
  out->height_ = argb->h;
  out->rowRuns_.reserve(static_cast<size_t>(argb->h) + 1);
  // A failed lock skips the loop but not the clean-up after it, so a converted copy is still freed
  // before null is returned.
  const bool locked = SDL_LockSurface(argb) == 0;
  for (int y = 0; locked && y < argb->h; ++y) {
    // Taken before the row's runs are added. A row with nothing visible gets the same start as the
    // next one, which makes Copy's loop over it empty.
    out->rowRuns_.push_back(static_cast<uint32_t>(out->runs_.size()));
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        static_cast<ptrdiff_t>(y) * argb->pitch);
    int x = 0;
    while (x < argb->w) {
      const uint32_t alpha = row[x] >> 24;
      if (alpha == 0) {
        ++x;
        continue;
      }
      // A run of one kind: opaque pixels, or partly see-through ones.
      const bool opaque = alpha == 255;
      int end = x + 1;
      while (end < argb->w) {
        const uint32_t a = row[end] >> 24;
        if (a == 0 || (a == 255) != opaque) break;
        ++end;
      }
      Run run;
      run.x = static_cast<uint16_t>(x);
      run.length = static_cast<uint16_t>(end - x);
      run.opaque = opaque;
      run.first = static_cast<uint32_t>(out->pixels_.size());
      out->runs_.push_back(run);
      out->pixels_.insert(out->pixels_.end(), row + x, row + end);
      x = end;
    }
  }
  if (locked) SDL_UnlockSurface(argb);
  if (argb != surface) SDL_FreeSurface(argb);
  if (!locked) return nullptr;
  // One entry past the last row closes it, since Copy reads the entry after each row it draws.
  out->rowRuns_.push_back(static_cast<uint32_t>(out->runs_.size()));
  out->pixels_.shrink_to_fit();
  out->runs_.shrink_to_fit();
  return out;
}

// All clipping is done up front in picture coordinates, so the loops need no test per pixel. The
// target's memory is written with no lock taken here.
void SpanPicture::Copy(SDL_Surface* target, const SDL_Rect& src, int x, int y, const SDL_Rect& clip) const {
  // The picture's columns [sx0, sx1) and rows [sy0, sy1) that land inside the clip and target.
  int sx0 = std::max(src.x, 0), sy0 = std::max(src.y, 0);
  int sx1 = std::min(src.x + src.w, width_), sy1 = std::min(src.y + src.h, height_);
  // Picture pixel (px, py) goes to target pixel (px + ox, py + oy).
  const int ox = x - src.x, oy = y - src.y;
  const int cx0 = std::max(clip.x, 0), cy0 = std::max(clip.y, 0);
  const int cx1 = std::min(clip.x + clip.w, target->w), cy1 = std::min(clip.y + clip.h, target->h);
  // Subtracting the offset moves the clip into picture space. With src.x 10 drawn at x 4, ox is
  // -6; a clip starting at 8 gives sx0 = max(10, 14) = 14, and column 14 lands on target column 8.
  sx0 = std::max(sx0, cx0 - ox);
  sy0 = std::max(sy0, cy0 - oy);
  sx1 = std::min(sx1, cx1 - ox);
  sy1 = std::min(sy1, cy1 - oy);
  if (sx0 >= sx1 || sy0 >= sy1) return;
  auto* base = static_cast<uint8_t*>(target->pixels);
  for (int py = sy0; py < sy1; ++py) {
    // Shifted by ox so that it is indexed by picture column, as the runs are.
    auto* row = reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(py + oy) * target->pitch) + ox;
    for (uint32_t r = rowRuns_[static_cast<size_t>(py)]; r < rowRuns_[static_cast<size_t>(py) + 1]; ++r) {
      const Run& run = runs_[r];
      const int a = std::max(static_cast<int>(run.x), sx0);
      const int b = std::min(static_cast<int>(run.x) + static_cast<int>(run.length), sx1);
      if (a >= b) continue;
      // Skips the pixels cut off on the left, so that source and target both start at column a.
      const uint32_t* from = pixels_.data() + run.first + (a - run.x);
      uint32_t* to = row + a;
      if (run.opaque) {
        std::memcpy(to, from, static_cast<size_t>(b - a) * sizeof(uint32_t));
      } else {
        BlendRun(from, to, b - a);
      }
    }
  }
}

// Alpha 0 leaves the target unchanged and alpha 255 replaces it exactly, so neither needs a
// shortcut. At alpha 128 a red of 200 over 100 gives 12700 / 255 = 49 plus 25600 / 255 = 100, so
// 149, and an opaque target stays opaque with 127 + 128 = 255.
void FillBlended(SDL_Surface* target, const SDL_Rect& rect, const SDL_Rect& clip, SDL_Color colour) {
  const int x0 = std::max({rect.x, clip.x, 0}), y0 = std::max({rect.y, clip.y, 0});
  const int x1 = std::min({rect.x + rect.w, clip.x + clip.w, target->w});
  const int y1 = std::min({rect.y + rect.h, clip.y + clip.h, target->h});
  if (x0 >= x1 || y0 >= y1) return;
  // Each channel becomes under x (255 - alpha) / 255 + colour x alpha / 255 (alpha: + alpha),
  // every product rounded down.
  const uint32_t a = colour.a, keep = 255 - a;
  // The colour's share is the same for each pixel, so it is worked out once. The two shares of a
  // channel add up to at most (255 - a) + a = 255, so none carries into its neighbour when they
  // are packed.
  const uint32_t addA = a, addR = colour.r * a / 255, addG = colour.g * a / 255, addB = colour.b * a / 255;
  auto* base = static_cast<uint8_t*>(target->pixels);
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i keep16 = _mm_set1_epi16(static_cast<short>(keep));
  const __m128i one = _mm_set1_epi16(1);
  const auto add = static_cast<short>(addA), r = static_cast<short>(addR), g = static_cast<short>(addG),
             b = static_cast<short>(addB);
  // Arguments run from the highest lane down, which puts blue lowest, as in the unpacked ARGB8888
  // pixels.
  const __m128i add16 = _mm_set_epi16(add, r, g, b, add, r, g, b);
#endif
  for (int y = y0; y < y1; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(y) * target->pitch);
    int x = x0;
#if defined(__SSE2__)
    for (; x + 4 <= x1; x += 4) {
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
      __m128i out[2];
      for (int half = 0; half < 2; ++half) {
        // For t = 12700 the next step gives (12700 + 1 + 49) / 256 = 49. Its sum peaks at 65280,
        // for t = 65025, and so stays within an unsigned 16-bit lane.
        const __m128i t = _mm_mullo_epi16(half == 0 ? _mm_unpacklo_epi8(d, zero) : _mm_unpackhi_epi8(d, zero), keep16);
        // t / 255 rounded down, exact for every t up to 255 x 255: (t + 1 + t / 256) / 256.
        const __m128i q = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
        out[half] = _mm_add_epi16(q, add16);
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(out[0], out[1]));
    }
#endif
    for (; x < x1; ++x) {
      const uint32_t d = row[x];
      row[x] = ((keep * (d >> 24) / 255 + addA) << 24) | ((keep * ((d >> 16) & 0xff) / 255 + addR) << 16) |
               ((keep * ((d >> 8) & 0xff) / 255 + addG) << 8) | (keep * (d & 0xff) / 255 + addB);
    }
  }
}

// A surface or renderer that cannot be made leaves the answer false, the same as a mismatch.
bool FillBlendedMatchesSoftwareRenderer() {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kProbeWidth, kProbeHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, kProbeWidth, kProbeHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = target != nullptr ? SDL_CreateSoftwareRenderer(target) : nullptr;
  bool same = false;
  if (renderer != nullptr && ours != nullptr) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // The renderer may queue its work, so the queue is emptied before the pixels are written
    // behind its back.
    SDL_RenderFlush(renderer);
    for (int y = 0; y < kProbeHeight; ++y) {
      auto* t = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + y * target->pitch);
      auto* o = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(ours->pixels) + y * ours->pitch);
      for (int x = 0; x < kProbeWidth; ++x) t[x] = o[x] = Mix(static_cast<uint32_t>(y * kProbeWidth + x));
    }
    // Row y is filled at alpha y with a colour of its own.
    for (int y = 0; y < kProbeHeight; ++y) {
      const uint32_t c = Mix(static_cast<uint32_t>(y) * 77u + 5u);
      const SDL_Color colour{static_cast<Uint8>(c >> 16), static_cast<Uint8>(c >> 8), static_cast<Uint8>(c),
                             static_cast<Uint8>(y)};
      SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
      const SDL_Rect row{0, y, kProbeWidth, 1};
      SDL_RenderFillRect(renderer, &row);
      FillBlended(ours, row, {0, 0, kProbeWidth, kProbeHeight}, colour);
    }
    // Without this flush the comparison could read rows whose fills are still queued.
    SDL_RenderFlush(renderer);
    same = true;
    for (int y = 0; y < kProbeHeight && same; ++y) {
      // Compared row by row over the visible width, because the pitches need not be equal and
      // padding bytes carry no picture.
      same = std::memcmp(static_cast<uint8_t*>(ours->pixels) + y * ours->pitch,
                         static_cast<uint8_t*>(target->pixels) + y * target->pitch, kProbeWidth * sizeof(uint32_t)) == 0;
    }
  }
  // The renderer draws into target, so it is destroyed before that surface.
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (ours != nullptr) SDL_FreeSurface(ours);
  if (target != nullptr) SDL_FreeSurface(target);
  return same;
}

// Row 0 tests the skipping, row 255 the plain move and the rows between them the blend. As in the
// fill probe, any failure on the way gives false.
bool SpanCopyMatchesSoftwareRenderer() {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kProbeWidth, kProbeHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, kProbeWidth, kProbeHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = target != nullptr ? SDL_CreateSoftwareRenderer(target) : nullptr;
  bool same = false;
  if (renderer != nullptr && picture != nullptr && SDL_LockSurface(picture) == 0 && SDL_LockSurface(target) == 0) {
    // Row y has alpha y; colours and the target's pixels (its alpha too) vary along the row.
    std::vector<uint32_t> under(static_cast<size_t>(kProbeWidth) * kProbeHeight);
    for (int y = 0; y < kProbeHeight; ++y) {
      auto* p = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(picture->pixels) + y * picture->pitch);
      for (int x = 0; x < kProbeWidth; ++x) {
        const uint32_t i = static_cast<uint32_t>(y * kProbeWidth + x);
        p[x] = (static_cast<uint32_t>(y) << 24) | (Mix(i) & 0xffffffu);
        // The shifted input makes the pixels underneath differ from the picture's; blending equal
        // colours would hardly show a wrong weight.
        under[i] = Mix(i + 0x9e3779b9u);
      }
    }
    SDL_UnlockSurface(picture);
    SDL_UnlockSurface(target);
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, picture);
    if (t != nullptr) {
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      SDL_RenderFlush(renderer);
      for (int y = 0; y < kProbeHeight; ++y) {
        // Both targets start from the same saved pixels, since the renderer's copy changes its
        // target before ours is drawn.
        std::memcpy(static_cast<uint8_t*>(target->pixels) + y * target->pitch, under.data() + y * kProbeWidth,
                    kProbeWidth * sizeof(uint32_t));
      }
      SDL_RenderCopy(renderer, t, nullptr, nullptr);
      SDL_RenderFlush(renderer);
      std::unique_ptr<SpanPicture> span = SpanPicture::From(picture);
      SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, kProbeWidth, kProbeHeight, 32, SDL_PIXELFORMAT_ARGB8888);
      if (span != nullptr && ours != nullptr) {
        for (int y = 0; y < kProbeHeight; ++y) {
          std::memcpy(static_cast<uint8_t*>(ours->pixels) + y * ours->pitch, under.data() + y * kProbeWidth,
                      kProbeWidth * sizeof(uint32_t));
        }
        span->Copy(ours, {0, 0, kProbeWidth, kProbeHeight}, 0, 0, {0, 0, kProbeWidth, kProbeHeight});
        same = true;
        for (int y = 0; y < kProbeHeight && same; ++y) {
          same = std::memcmp(static_cast<uint8_t*>(ours->pixels) + y * ours->pitch,
                             static_cast<uint8_t*>(target->pixels) + y * target->pitch,
                             kProbeWidth * sizeof(uint32_t)) == 0;
        }
      }
      if (ours != nullptr) SDL_FreeSurface(ours);
      // Destroyed before the renderer, which would otherwise free the texture itself and leave
      // this pointer dangling.
      SDL_DestroyTexture(t);
    }
  }
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (picture != nullptr) SDL_FreeSurface(picture);
  if (target != nullptr) SDL_FreeSurface(target);
  return same;
}

}  // namespace vt::detail
