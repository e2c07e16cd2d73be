#include "platform/render/detail/picture_raster.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "platform/core/side_by_side.h"
#include "platform/render/svg_size.h"

namespace vt::detail {

namespace {

// `s` in ARGB8888 (the drawing target's own format), and whether the top-left `checkW` x
// `checkH` of it (all of it when zero) is opaque in every pixel; null when it cannot be
// converted. The SVG rasteriser's RGBA bytes are reordered where they are, in the same pass that
// reads their alpha, and the result shares their memory (`s` is then kept alive with it); other
// formats go through the drawing library's conversion.
SurfacePtr ToArgb(SDL_Surface* s, int checkW, int checkH, bool& opaque) {
  const int w = checkW > 0 ? std::min(checkW, s->w) : s->w;
  const int h = checkH > 0 ? std::min(checkH, s->h) : s->h;
  if (s->format->format == SDL_PIXELFORMAT_ABGR8888) {
    uint32_t seeThrough = 0;  // the alpha bits missing from some pixel of the region
    for (int y = 0; y < s->h; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
      if (y < h) {
        for (int x = 0; x < w; ++x) seeThrough |= ~row[x] & 0xFF000000u;
      }
      // ABGR8888 holds red in the low byte and blue in bits 16-23; ARGB8888 the other way round.
      for (int x = 0; x < s->w; ++x) {
        const uint32_t p = row[x];
        row[x] = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
      }
    }
    opaque = seeThrough == 0;
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, s->w, s->h, 32, s->pitch, SDL_PIXELFORMAT_ARGB8888));
  }
  SurfacePtr out(s->format->format == SDL_PIXELFORMAT_ARGB8888 ? SDL_DuplicateSurface(s)
                                                              : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
  if (out == nullptr) return out;
  bool all = true;
  for (int y = 0; y < h && all; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(out->pixels) +
                                                        static_cast<ptrdiff_t>(y) * out->pitch);
    for (int x = 0; x < w; ++x) {
      if ((row[x] >> 24) != 0xFFu) {
        all = false;
        break;
      }
    }
  }
  opaque = all;
  return out;
}

// SDL_image sizes an SVG picture by rounding the scaled size up in single precision, so 100
// units at 1.2 come out 121 pixels, not 120: such a last column or row holds next to nothing.
// A view of `s` without it (sharing its pixels), so the picture is the size asked for and is
// copied texel for pixel rather than scaled down by one; null when `s` is already that size.
SurfacePtr WithoutOverhang(SDL_Surface* s, int w, int h) {
  if ((s->w != w + 1 && s->h != h + 1) || s->w > w + 1 || s->h > h + 1) return nullptr;
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(s->pixels, std::min(s->w, w), std::min(s->h, h),
                                                       s->format->BitsPerPixel, s->pitch, s->format->format));
}

// The picture of `job` drawn band by band, each band on a thread of its own, and joined into
// one picture of exactly `job.width` x `job.height` (ABGR8888, as the rasteriser gives it);
// null when a band cannot be drawn, and the picture is then drawn whole.
SurfacePtr RasteriseInBands(const PictureJob& job) {
  const size_t count = job.bands.size();
  std::vector<SurfacePtr> bands(count);
  auto rows = [&](size_t b) { return BandTop(job.height, count, b + 1) - BandTop(job.height, count, b); };
  auto draw = [&](size_t b) {
    const std::string& text = job.bands[b];
    if (SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()))) {
      bands[b].reset(IMG_LoadSizedSVG_RW(rw, job.width, rows(b)));
      SDL_RWclose(rw);
    }
  };
  RunSideBySide(count, draw);
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, job.width, job.height, 32, SDL_PIXELFORMAT_ABGR8888));
  if (out == nullptr) return nullptr;
  for (size_t b = 0; b < count; ++b) {
    const SurfacePtr& band = bands[b];
    if (band == nullptr || band->format->format != SDL_PIXELFORMAT_ABGR8888 || band->w < job.width ||
        band->h < rows(b)) {
      return nullptr;
    }
    const int top = BandTop(job.height, count, b);
    for (int y = 0; y < rows(b); ++y) {
      std::copy_n(static_cast<const uint8_t*>(band->pixels) + static_cast<ptrdiff_t>(y) * band->pitch,
                  static_cast<size_t>(job.width) * 4,
                  static_cast<uint8_t*>(out->pixels) + static_cast<ptrdiff_t>(top + y) * out->pitch);
    }
  }
  return out;
}

}  // namespace

int BandTop(int height, size_t bands, size_t b) {
  return static_cast<int>(static_cast<int64_t>(height) * static_cast<int64_t>(b) / static_cast<int64_t>(bands));
}

void SplitIntoBands(PictureJob& job, std::string_view svg, double x, double y, double width, double height) {
  job.bands.clear();
  if (!job.vector || static_cast<int64_t>(job.width) * job.height < kBandPixels) return;
  // The part must fill the job's size at its own shape, or its bands would not.
  const double scale = std::min(job.width / width, job.height / height);
  if (std::fabs(width * scale - job.width) >= 0.5 || std::fabs(height * scale - job.height) >= 0.5) return;
  for (size_t b = 0; b < kBands; ++b) {
    const int top = BandTop(job.height, kBands, b), bottom = BandTop(job.height, kBands, b + 1);
    const double bandY = y + height * top / job.height, bandH = height * (bottom - top) / job.height;
    std::string text = NarrowSvgView(svg, x, bandY, width, bandH);
    if (text.empty()) {
      job.bands.clear();  // drawn whole
      return;
    }
    job.bands.push_back(std::move(text));
  }
}

SDL_Surface* LoadSvgAt(SDL_RWops* rw, int w, int h) {
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
  if (s == nullptr) return nullptr;
  SurfacePtr cut = WithoutOverhang(s, w, h);
  if (cut == nullptr) return s;
  SDL_Surface* copy = SDL_DuplicateSurface(cut.get());
  SDL_FreeSurface(s);
  return copy;
}

void RasterisePicture(PictureJob& job) {
  job.pixels.reset();
  job.store.reset();
  job.drawn = false;
  job.opaque = false;
  SurfacePtr loaded;
  if (job.vector && !job.bands.empty()) loaded = RasteriseInBands(job);
  SDL_RWops* rw = loaded != nullptr ? nullptr
                  : job.text.empty() ? SDL_RWFromFile(job.file.string().c_str(), "rb")
                                     : SDL_RWFromConstMem(job.text.data(), static_cast<int>(job.text.size()));
  if (rw != nullptr) {
    loaded.reset(job.vector ? IMG_LoadSizedSVG_RW(rw, job.width, job.height) : IMG_Load_RW(rw, 0));
    SDL_RWclose(rw);
  }
  // The drawing library keeps its last error per thread, so it is read here.
  if (loaded == nullptr) {
    job.error = IMG_GetError();
    return;
  }
  if (job.part && (loaded->w < job.checkW || loaded->h < job.checkH)) {
    job.error = "the part came out smaller than asked";
    return;
  }
  const SurfacePtr cut = job.vector ? WithoutOverhang(loaded.get(), job.width, job.height) : nullptr;
  job.pixels = ToArgb(cut != nullptr ? cut.get() : loaded.get(), job.checkW, job.checkH, job.opaque);
  if (job.pixels == nullptr) {
    job.error = SDL_GetError();
    return;
  }
  // A view of the rasteriser's own pixels: they stay with it.
  if (job.pixels->pixels == loaded->pixels) job.store = std::move(loaded);
  job.drawn = true;
}

RasterPool::RasterPool(unsigned threads) : wanted_(threads) {
  // The pixel formats every job's surfaces share, made here before any thread starts: the
  // drawing library then only finds them in its list and counts them, and does not free one a
  // job is still reading when another job's surface lets go of it.
  formats_[0] = SDL_AllocFormat(SDL_PIXELFORMAT_ABGR8888);
  formats_[1] = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
}

RasterPool::~RasterPool() {
  Close();
  for (SDL_PixelFormat* f : formats_) {
    if (f != nullptr) SDL_FreeFormat(f);
  }
}

void RasterPool::Add(PictureJob& job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++added_;
    waiting_.push_back(&job);
  }
  // Threads start with the first jobs, up to `wanted_`.
  if (threads_.size() < wanted_) {
    try {
      threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      wanted_ = static_cast<unsigned>(threads_.size());  // no more threads now
    }
  }
  if (threads_.empty()) {
    // None at all: drawn here and now, one by one.
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_.pop_back();
    RasterisePicture(job);
    finished_.push_back(&job);
    return;
  }
  wake_.notify_one();
}

void RasterPool::Work() {
  for (;;) {
    PictureJob* job = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return closing_ || !waiting_.empty(); });
      if (waiting_.empty()) return;
      job = waiting_.front();
      waiting_.pop_front();
    }
    RasterisePicture(*job);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_.push_back(job);
    }
    finishedOne_.notify_one();
  }
}

void RasterPool::Finish(const std::function<void(PictureJob&)>& done) {
  std::vector<PictureJob*> ready;
  for (size_t handed = 0;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (handed == added_) break;
      finishedOne_.wait(lock, [this] { return !finished_.empty(); });
      ready.swap(finished_);
    }
    for (PictureJob* job : ready) done(*job);
    handed += ready.size();
    ready.clear();
  }
  Close();
}

void RasterPool::Close() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
  threads_.clear();
}

PictureBatch::~PictureBatch() {
  pool_.reset();  // its threads may still hold jobs
  EndStandInDrawing();
  for (SDL_Texture* t : standIns_) SDL_DestroyTexture(t);
  if (scratch_ != nullptr) SDL_DestroyTexture(scratch_);
}

void PictureBatch::EndStandInDrawing() {
  if (scratch_ == nullptr || SDL_GetRenderTarget(renderer_) != scratch_) return;
  // The target comes back with its viewport and the clip it had when it was left; the pass's
  // clips ended with the pass.
  SDL_SetRenderTarget(renderer_, target_);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

SDL_Texture* PictureBatch::StandInFor(const std::string& key) const {
  auto it = byKey_.find(key);
  return it != byKey_.end() ? standIns_[it->second] : nullptr;
}

SDL_Texture* PictureBatch::Queue(PictureJob& job) {
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (t == nullptr) return nullptr;
  const uint32_t clear = 0;
  SDL_UpdateTexture(t, nullptr, &clear, 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  if (jobs_.empty() && SDL_RenderTargetSupported(renderer_) == SDL_TRUE) {
    // This pass of the frame is drawn again once its pictures are made: the rest of it goes to
    // a one-pixel target with an empty viewport, where every copy is dropped before it is
    // drawn (a stand-in stretched over a backdrop would otherwise cost as much as the backdrop,
    // more where it reaches past the screen). Going back to the frame's target restores its
    // viewport.
    scratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1, 1);
    target_ = SDL_GetRenderTarget(renderer_);
    if (scratch_ != nullptr && SDL_SetRenderTarget(renderer_, scratch_) != 0) {
      SDL_DestroyTexture(scratch_);
      scratch_ = nullptr;
    }
    if (scratch_ != nullptr) {
      const SDL_Rect none{0, 0, 0, 0};
      SDL_RenderSetViewport(renderer_, &none);
    }
  }
  byKey_[job.key] = jobs_.size();
  byStandIn_[t] = jobs_.size();
  jobs_.push_back(std::move(job));
  standIns_.push_back(t);
  if (pool_ == nullptr) pool_ = std::make_unique<RasterPool>(threads_);
  pool_->Add(jobs_.back());
  return t;
}

void PictureBatch::Finish(const std::function<void(PictureJob&)>& done) {
  if (pool_ != nullptr) pool_->Finish(done);
}

PictureJob* PictureBatch::JobOf(SDL_Texture* texture) {
  auto it = byStandIn_.find(texture);
  return it != byStandIn_.end() ? &jobs_[it->second] : nullptr;
}

}  // namespace vt::detail
