#include "platform/render/detail/picture_raster.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <numeric>
#include <system_error>
#include <thread>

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

}  // namespace

void RasterisePicture(PictureJob& job) {
  job.pixels.reset();
  job.store.reset();
  job.drawn = false;
  job.opaque = false;
  SDL_RWops* rw = job.text.empty() ? SDL_RWFromFile(job.file.string().c_str(), "rb")
                                   : SDL_RWFromConstMem(job.text.data(), static_cast<int>(job.text.size()));
  SurfacePtr loaded;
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
  job.pixels = ToArgb(loaded.get(), job.checkW, job.checkH, job.opaque);
  if (job.pixels == nullptr) {
    job.error = SDL_GetError();
    return;
  }
  // A view of the rasteriser's own pixels: they stay with it.
  if (job.pixels->pixels == loaded->pixels) job.store = std::move(loaded);
  job.drawn = true;
}

void RasterisePictures(std::vector<PictureJob>& jobs, unsigned threads, const std::function<void(PictureJob&)>& done) {
  if (jobs.empty()) return;
  // The largest first, so the last to finish is a small one.
  std::vector<size_t> order(jobs.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return static_cast<int64_t>(jobs[a].width) * jobs[a].height > static_cast<int64_t>(jobs[b].width) * jobs[b].height;
  });
  std::atomic<size_t> next{0};
  std::mutex mutex;
  std::condition_variable finishedOne;
  std::vector<size_t> finished;  // jobs drawn and not yet handed to `done`, under `mutex`
  auto work = [&] {
    for (size_t i = next.fetch_add(1); i < order.size(); i = next.fetch_add(1)) {
      RasterisePicture(jobs[order[i]]);
      {
        std::lock_guard<std::mutex> lock(mutex);
        finished.push_back(order[i]);
      }
      finishedOne.notify_one();
    }
  };
  // The pixel formats every job's surfaces share, made here before any helper starts: the
  // drawing library then only finds them in its list and counts them, and does not free one a
  // job is still reading when another job's surface lets go of it.
  SDL_PixelFormat* formats[] = {SDL_AllocFormat(SDL_PIXELFORMAT_ABGR8888), SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888)};
  std::vector<std::jthread> helpers;
  const size_t wanted = std::min<size_t>(threads, jobs.size());
  helpers.reserve(wanted);
  for (size_t t = 0; t < wanted; ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads now: the ones there are do the rest
    }
  }
  if (helpers.empty()) work();  // none at all: this thread draws them one by one
  std::vector<size_t> ready;
  for (size_t handed = 0; handed < jobs.size();) {
    {
      std::unique_lock<std::mutex> lock(mutex);
      finishedOne.wait(lock, [&] { return !finished.empty(); });
      ready.swap(finished);
    }
    for (size_t i : ready) done(jobs[i]);
    handed += ready.size();
    ready.clear();
  }
  for (std::jthread& helper : helpers) helper.join();  // each has handed over its last job
  for (SDL_PixelFormat* f : formats) {
    if (f != nullptr) SDL_FreeFormat(f);
  }
}

PictureBatch::~PictureBatch() {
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
  return t;
}

PictureJob* PictureBatch::JobOf(SDL_Texture* texture) {
  auto it = byStandIn_.find(texture);
  return it != byStandIn_.end() ? &jobs_[it->second] : nullptr;
}

}  // namespace vt::detail
