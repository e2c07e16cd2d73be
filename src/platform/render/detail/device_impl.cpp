#include "platform/render/detail/device_impl.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <numbers>
#include <thread>

#include "platform/core/log.h"
#include "platform/render/render_texture.h"
#include "platform/render/sprite_library.h"
#include "platform/render/svg_size.h"

namespace vt::detail {

namespace {

// Cached pictures not drawn for this many frames are dropped (about 10 s and 2 s at 60 fps).
constexpr uint64_t kFileTextureFrames = 600;
constexpr uint64_t kTextFrames = 120;
// Turned pictures not drawn for this many frames are dropped (a spinning sprite makes a new one
// every frame).
constexpr uint64_t kTurnedFrames = 30;
// Turn steps per degree.
constexpr double kTurnSteps = 2.0;
// Sizes of one SVG file whose visible parts are drawn the first time they are shown.
constexpr size_t kPartSizesAtOnce = 3;
// Largest side of a picture drawn from an SVG file, pixels.
constexpr int kMaxSvgSide = 4096;
// Pictures of this many pixels or more (about a 360-pixel square: several milliseconds to
// rasterise, more than drawing the frame again) start a batch of a frame's new pictures.
constexpr int64_t kBatchPixels = 128 * 1024;
// Threads that rasterise a frame's new pictures together (the drawing thread makes their
// textures meanwhile).
constexpr unsigned kRasterThreads = 4;

SDL_Texture* ToTexture(SDL_Renderer* renderer, SDL_Surface* s, bool smooth) {
  // Pictures in the target's own pixel format blend without a conversion per pixel (about a
  // fifth faster in the software renderer).
  SDL_Surface* converted = s->format->format == SDL_PIXELFORMAT_ARGB8888
                               ? nullptr
                               : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, converted != nullptr ? converted : s);
  if (converted != nullptr) SDL_FreeSurface(converted);
  if (t != nullptr) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // Smooth edges when turned or scaled, where the hardware does it; the software renderer's
    // smooth turn costs several times its plain one, so headless pictures stay plain.
    SDL_SetTextureScaleMode(t, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  }
  return t;
}

}  // namespace

DeviceImpl::~DeviceImpl() {
  batch_.reset();  // its stand-ins belong to the renderer
  for (auto& [k, e] : files_) DestroyFileTexture(e.texture);
  for (auto& [k, e] : live_) SDL_DestroyTexture(e.texture);
  for (auto& [k, e] : texts_) DestroyTexture(e.texture);
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (window != nullptr) SDL_DestroyWindow(window);
  if (surface != nullptr) SDL_FreeSurface(surface);
  if (ttfStarted) TTF_Quit();
  if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void DeviceImpl::ReportOnce(const std::string& key, const std::string& line) {
  if (reported_.insert(key).second) Log::Warning(line);
}

SDL_Texture* DeviceImpl::SpriteTexture(SpriteLibrary& library, const Sprite& sprite, Vec2 neededPixels, bool exact) {
  if (sprite.renderTexture != nullptr) return LiveTexture(sprite.renderTexture);
  if (sprite.path.empty()) return nullptr;
  return FileTexture(library, sprite.path, neededPixels, exact);
}

SDL_Texture* DeviceImpl::CacheFile(const std::string& key, const std::filesystem::path& file, bool vector, int w,
                                   int h, Vec2 native) {
  PictureJob job;
  job.key = key;
  job.file = file;
  job.vector = vector;
  job.width = w;
  job.height = h;
  if (vector && native.x > 0.0f && native.y > 0.0f && static_cast<int64_t>(w) * h >= kBandPixels) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SplitIntoBands(job, text, 0.0, 0.0, native.x, native.y);
  }
  return MakePicture(std::move(job));
}

SDL_Texture* DeviceImpl::MakePicture(PictureJob job) {
  // A frame is drawn a second time once it has queued a picture, so small pictures (quick to
  // draw at once) are queued only when a large one already is: a frame with one new icon is not
  // drawn twice for it. Bitmaps are decoded at once: their decoders start on first use, on this
  // thread only.
  const bool large = static_cast<int64_t>(job.width) * job.height >= kBatchPixels;
  if (batchOpen_ && job.vector && (large || (batch_ != nullptr && !batch_->jobs().empty()))) {
    // The batch itself is made with the frame's first queued picture: most frames queue none.
    if (batch_ == nullptr) batch_ = std::make_unique<PictureBatch>(renderer, rasterThreads_);
    if (SDL_Texture* standIn = batch_->Queue(job)) return standIn;
  }
  RasterisePicture(job);
  MakeTexture(job);
  return KeepPicture(job);
}

void DeviceImpl::MakeTexture(PictureJob& job) {
  if (job.drawn && job.pixels != nullptr) {
    job.texture = NewTexture(job.pixels.get());
    if (job.texture == nullptr) job.error = SDL_GetError();
  }
  if (!job.keepPixels) {
    job.pixels.reset();
    job.store.reset();
  }
}

SDL_Texture* DeviceImpl::KeepPicture(PictureJob& job) {
  const std::string file = job.file.string();
  SDL_Texture* t = job.texture;
  if (job.part) {
    // A part that cannot be drawn is drawn whole by the caller, which reports a bad file.
    if (t == nullptr) return nullptr;
    // The part is what gets drawn: its own pixels say whether it hides what is under it.
    fileOpaque_[file] = job.opaque;
    if (job.opaque) opaque_.insert(t);
    files_[job.key] = {t, frame};
    return t;
  }
  if (!job.drawn) {
    ReportOnce(file, "Sprite file " + file + " cannot be drawn: " + job.error);
    return nullptr;
  }
  fileOpaque_[file] = job.opaque;
  if (t == nullptr) {
    ReportOnce(file, "Sprite file " + file + " cannot be made a texture: " + job.error);
    return nullptr;
  }
  if (job.opaque) opaque_.insert(t);
  if (!smooth) {
    // Where the picture came from, for turning it (see Turned): its pixels are read again only
    // if it is ever drawn turned, so upright pictures cost no second copy.
    TurnedSet& set = turned_[t];
    set.file = job.file;
    set.vector = job.vector;
    set.width = job.width;
    set.height = job.height;
    // Asked for turned while it was being drawn: its pixels are already here.
    if (job.keepPixels && job.pixels != nullptr) {
      set.source = job.store != nullptr ? SDL_DuplicateSurface(job.pixels.get()) : job.pixels.release();
    }
  }
  files_[job.key] = {t, frame};
  return t;
}

void DeviceImpl::BeginPictureBatch() {
  if (renderer == nullptr) return;
  if (rasterThreads_ == 0) rasterThreads_ = std::clamp(std::thread::hardware_concurrency(), 1u, kRasterThreads);
  batchOpen_ = true;
}

bool DeviceImpl::FinishPictureBatch() {
  batchOpen_ = false;
  if (batch_ == nullptr) return false;
  // Closed first: the stand-ins go with it, and pictures asked for from here are drawn at once.
  std::unique_ptr<PictureBatch> batch = std::move(batch_);
  batch->EndStandInDrawing();
  if (batch->jobs().empty()) return false;
  // Textures are made here as the pictures come in, while the others are still being drawn.
  batch->Finish([this](PictureJob& job) { MakeTexture(job); });
  // Kept in the order they were asked for, as one by one (the last picture of a file says
  // whether the file is known to be see-through).
  for (PictureJob& job : batch->jobs()) KeepPicture(job);
  return true;
}

SDL_Texture* DeviceImpl::SvgPart(SpriteLibrary& library, const Sprite& sprite, int width, int height,
                                 const SDL_Rect& part) {
  if (sprite.renderTexture != nullptr || sprite.path.empty() || !library.IsVector(sprite.path)) return nullptr;
  if (width <= 0 || height <= 0 || width > kMaxSvgSide || height > kMaxSvgSide || part.w <= 0 || part.h <= 0) {
    return nullptr;
  }
  const std::filesystem::path file = library.Resolve(sprite.path);
  const Vec2 native = library.NativeSize(sprite);
  if (file.empty() || native.x <= 0.0f || native.y <= 0.0f) return nullptr;
  char size[96];
  std::snprintf(size, sizeof size, "=%dx%d#%d,%d,%dx%d", width, height, part.x, part.y, part.w, part.h);
  const std::string key = file.string() + size;
  if (auto it = files_.find(key); it != files_.end()) {
    it->second.lastUsed = frame;
    return it->second.texture;
  }
  if (SDL_Texture* waiting = Waiting(key)) return waiting;
  const bool firstOfFile = filesShown_.insert(file.string()).second;
  // A few sizes of one picture may be on screen at once (a backdrop behind the screens and one
  // in the level): each is drawn at once the first time; more sizes than that are animation
  // and wait, as the exact sizes do, until they hold still.
  const std::string sized = file.string() + "=" + std::to_string(width) + "x" + std::to_string(height);
  const bool firstFewSizes = partSizes_[file.string()].size() < kPartSizesAtOnce && partSizes_[file.string()].insert(sized).second;
  auto seen = exactSeen_.find(key);
  if (!firstOfFile && !firstFewSizes && !(seen != exactSeen_.end() && seen->second + 1 == frame)) {
    if (seen == exactSeen_.end() || seen->second != frame) exactSeen_[key] = frame;
    return nullptr;
  }
  if (seen != exactSeen_.end()) exactSeen_.erase(seen);

  // The scale SDL_image draws the whole picture at (the smaller of the two, fitting it inside
  // the size asked for); the part is that many picture pixels per screen pixel, so its pixels
  // are the whole picture's.
  const double scale = std::min(static_cast<double>(width) / native.x, static_cast<double>(height) / native.y);
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string narrowed = NarrowSvgView(text, part.x / scale, part.y / scale, part.w / scale, part.h / scale);
  if (narrowed.empty()) return nullptr;
  PictureJob job;
  job.key = key;
  job.file = file;
  job.text = std::move(narrowed);
  job.part = true;
  job.width = part.w;
  job.height = part.h;
  job.checkW = part.w;
  job.checkH = part.h;
  SplitIntoBands(job, text, part.x / scale, part.y / scale, part.w / scale, part.h / scale);
  return MakePicture(std::move(job));
}

bool DeviceImpl::KnownSeeThrough(SpriteLibrary& library, const Sprite& sprite) {
  if (sprite.renderTexture != nullptr || sprite.path.empty()) return true;
  auto it = fileOpaque_.find(library.Resolve(sprite.path).string());
  return it != fileOpaque_.end() && !it->second;
}

SDL_Texture* DeviceImpl::FileTexture(SpriteLibrary& library, const std::string& path, Vec2 neededPixels, bool exact) {
  const std::filesystem::path file = library.Resolve(path);
  if (file.empty()) return nullptr;
  const bool vector = library.IsVector(path);
  if (!vector) {
    const std::string key = file.string();
    auto it = files_.find(key);
    if (it != files_.end()) {
      it->second.lastUsed = frame;
      return it->second.texture;
    }
    return CacheFile(key, file, false, 0, 0);
  }
  const Vec2 native = library.NativeSize(Sprite(path));
  if (native.x <= 0.0f || native.y <= 0.0f) return nullptr;

  // The first size a file is ever shown at is drawn exactly: a screenshot of a still scene (one
  // frame drawn) rasterises each picture once, at the size it covers.
  const bool firstOfFile = filesShown_.insert(file.string()).second;
  if (exact) {
    // A picture drawn at one size frame after frame gets a texture of exactly that size: drawn
    // texel for pixel it is both sharper and, in the software renderer, several times faster
    // than a scaled one. Sizes that change every frame (scale tweens) use the steps below.
    const int w = static_cast<int>(std::lround(neededPixels.x));
    const int h = static_cast<int>(std::lround(neededPixels.y));
    const float aspectError = std::fabs(static_cast<float>(w) * native.y / native.x - static_cast<float>(h));
    if (w > 0 && h > 0 && w <= kMaxSvgSide && h <= kMaxSvgSide && aspectError < 1.0f) {
      std::string key = file.string();
      key.append("=").append(std::to_string(w)).append("x").append(std::to_string(h));
      auto it = files_.find(key);
      if (it != files_.end()) {
        it->second.lastUsed = frame;
        return it->second.texture;
      }
      if (SDL_Texture* waiting = Waiting(key)) return waiting;
      auto seen = exactSeen_.find(key);
      if (firstOfFile || (seen != exactSeen_.end() && seen->second + 1 == frame)) {
        if (seen != exactSeen_.end()) exactSeen_.erase(seen);
        if (SDL_Texture* t = CacheFile(key, file, true, w, h, native)) return t;
      } else if (seen == exactSeen_.end() || seen->second != frame) {
        exactSeen_[key] = frame;
      }
    }
  }

  float need = std::max(neededPixels.x / native.x, neededPixels.y / native.y);
  if (!(need > 0.0f)) need = 1.0f;
  need = std::min(need, static_cast<float>(kMaxSvgSide) / std::max(native.x, native.y));
  // Steps of half an octave: a picture is at most 1.41 times larger than drawn, and a scale
  // tween re-draws the SVG only a few times on its way.
  const int step = static_cast<int>(std::ceil(2.0f * std::log2(need) - 1e-4f));
  const float scale = std::exp2(static_cast<float>(step) * 0.5f);
  std::string key = file.string();
  key.append("@").append(std::to_string(step));
  auto it = files_.find(key);
  if (it != files_.end()) {
    it->second.lastUsed = frame;
    return it->second.texture;
  }
  if (SDL_Texture* waiting = Waiting(key)) return waiting;
  const int w = std::max(1, static_cast<int>(std::ceil(native.x * scale)));
  const int h = std::max(1, static_cast<int>(std::ceil(native.y * scale)));
  return CacheFile(key, file, true, w, h);
}

void DeviceImpl::DestroyFileTexture(SDL_Texture* texture) {
  auto it = turned_.find(texture);
  if (it != turned_.end()) {
    for (auto& [key, turn] : it->second.turns) DestroyTexture(turn.texture);
    if (it->second.source != nullptr) SDL_FreeSurface(it->second.source);
    turned_.erase(it);
  }
  opaque_.erase(texture);
  DestroyTexture(texture);
}

SDL_Texture* DeviceImpl::NewTexture(SDL_Surface* s) {
  SDL_Texture* t = ToTexture(renderer, s, smooth);
  if (t != nullptr && fastCopyWanted && surface != nullptr && fastCopyState_ != 0) {
    if (std::unique_ptr<SpanPicture> span = SpanPicture::From(s)) spans_[t] = std::move(span);
  }
  return t;
}

void DeviceImpl::DestroyTexture(SDL_Texture* texture) {
  spans_.erase(texture);
  SDL_DestroyTexture(texture);
}

bool DeviceImpl::DirectTarget(SDL_Rect& clip) {
  // Only the picture in memory itself: no other target (a frame's pass on a scratch target), no
  // scale, the whole picture for a viewport.
  if (surface == nullptr || SDL_GetRenderTarget(renderer) != nullptr) return false;
  float sx = 1.0f, sy = 1.0f;
  SDL_RenderGetScale(renderer, &sx, &sy);
  SDL_Rect view{};
  SDL_RenderGetViewport(renderer, &view);
  if (sx != 1.0f || sy != 1.0f || view.x != 0 || view.y != 0 || view.w != surface->w || view.h != surface->h) {
    return false;
  }
  clip = {0, 0, surface->w, surface->h};
  if (SDL_RenderIsClipEnabled(renderer) == SDL_TRUE) SDL_RenderGetClipRect(renderer, &clip);
  // What the renderer has queued lands first, so what is drawn here goes over it in order.
  SDL_RenderFlush(renderer);
  return true;
}

bool DeviceImpl::FillUpright(const SDL_Rect& rect, SDL_Color colour) {
  if (!fastCopyWanted || surface == nullptr || colour.a == 0 || colour.a == 255) return false;
  if (fastFillState_ < 0) {
    fastFillState_ = FillBlendedMatchesSoftwareRenderer() ? 1 : 0;
    if (fastFillState_ == 0) Log::Info("Blended fill unlike this renderer: rectangles are filled by the renderer");
  }
  SDL_Rect clip{};
  if (fastFillState_ == 0 || !DirectTarget(clip) || SDL_LockSurface(surface) != 0) return false;
  FillBlended(surface, rect, clip, colour);
  SDL_UnlockSurface(surface);
  return true;
}

bool DeviceImpl::CopyUpright(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& dst) {
  auto it = spans_.find(texture);
  if (it == spans_.end() || surface == nullptr) return false;
  const SpanPicture& span = *it->second;
  const SDL_Rect whole{0, 0, span.width(), span.height()};
  const SDL_Rect part = src != nullptr ? *src : whole;
  if (part.w != dst.w || part.h != dst.h) return false;
  if (fastCopyState_ < 0) {
    fastCopyState_ = SpanCopyMatchesSoftwareRenderer() ? 1 : 0;
    if (fastCopyState_ == 0) {
      Log::Info("Span copy blends unlike this renderer: pictures are copied by the renderer");
      spans_.clear();
      return false;
    }
  }
  SDL_Rect clip{};
  if (!DirectTarget(clip)) return false;
  if (SDL_LockSurface(surface) != 0) return false;
  span.Copy(surface, part, dst.x, dst.y, clip);
  SDL_UnlockSurface(surface);
  return true;
}

SDL_Texture* DeviceImpl::Turned(SDL_Texture* texture, int width, int height, double degrees, bool flipX, bool flipY,
                                int& outW, int& outH) {
  if (smooth || width <= 0 || height <= 0) return nullptr;
  if (PictureJob* waiting = batch_ != nullptr ? batch_->JobOf(texture) : nullptr) {
    waiting->keepPixels = true;  // turned once it is drawn, from the pixels drawn now
    return nullptr;
  }
  auto found = turned_.find(texture);
  if (found == turned_.end()) return nullptr;
  TurnedSet& set = found->second;
  if (set.source == nullptr) {
    SDL_Surface* s = nullptr;
    if (SDL_RWops* rw = SDL_RWFromFile(set.file.string().c_str(), "rb")) {
      s = set.vector ? LoadSvgAt(rw, set.width, set.height) : IMG_Load_RW(rw, 0);
      SDL_RWclose(rw);
    }
    if (s == nullptr) return nullptr;
    set.source = s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (set.source != s) SDL_FreeSurface(s);
    if (set.source == nullptr) return nullptr;
  }
  long step = std::lround(degrees * kTurnSteps);
  const long full = std::lround(360.0 * kTurnSteps);
  step = ((step % full) + full) % full;
  std::string key = std::to_string(width);
  key.append("x").append(std::to_string(height)).append("@").append(std::to_string(step));
  key.append(flipX ? "h" : "").append(flipY ? "v" : "");
  auto it = set.turns.find(key);
  if (it != set.turns.end()) {
    it->second.lastUsed = frame;
    outW = it->second.width;
    outH = it->second.height;
    return it->second.texture;
  }
  // Nearest texel of the picture for each pixel of the turned box, sampled at pixel centres (as
  // the renderer draws unsmoothed pictures).
  const double a = static_cast<double>(step) / kTurnSteps * std::numbers::pi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  const int bw = static_cast<int>(std::ceil(std::fabs(width * c) + std::fabs(height * s) - 1e-6));
  const int bh = static_cast<int>(std::ceil(std::fabs(width * s) + std::fabs(height * c) - 1e-6));
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, std::max(bw, 1), std::max(bh, 1), 32, SDL_PIXELFORMAT_ARGB8888);
  if (out == nullptr) return nullptr;
  const SDL_Surface* src = set.source;
  const double sx = static_cast<double>(src->w) / width, sy = static_cast<double>(src->h) / height;
  const double cx = bw * 0.5, cy = bh * 0.5;
  for (int y = 0; y < out->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
    const double dy = y + 0.5 - cy;
    for (int x = 0; x < out->w; ++x) {
      const double dx = x + 0.5 - cx;
      // Back from screen (y down, turned clockwise by a) to the upright picture.
      const double ux = c * dx + s * dy + width * 0.5;
      const double uy = -s * dx + c * dy + height * 0.5;
      uint32_t pixel = 0;
      if (ux >= 0.0 && uy >= 0.0 && ux < width && uy < height) {
        int px = std::min(static_cast<int>(ux * sx), src->w - 1);
        int py = std::min(static_cast<int>(uy * sy), src->h - 1);
        if (flipX) px = src->w - 1 - px;
        if (flipY) py = src->h - 1 - py;
        pixel = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + py * src->pitch)[px];
      }
      row[x] = pixel;
    }
  }
  SDL_Texture* t = NewTexture(out);
  SDL_FreeSurface(out);
  if (t == nullptr) return nullptr;
  set.turns[key] = {t, bw, bh, frame};
  outW = bw;
  outH = bh;
  return t;
}

SDL_Texture* DeviceImpl::LiveTexture(const std::shared_ptr<RenderTexture>& rt) {
  RenderTextureEntry& e = live_[rt.get()];
  if (e.source.lock() != rt) {
    // A new texture at a recycled address: start over.
    if (e.texture != nullptr) SDL_DestroyTexture(e.texture);
    e = RenderTextureEntry{};
    e.source = rt;
  }
  const uint64_t v = rt->version();
  if (e.texture != nullptr && e.version == v) return e.texture;
  int w = 0, h = 0;
  std::vector<uint8_t> pixels = rt->CopyPixels(&e.version, &w, &h);
  if (e.texture == nullptr || e.width != w || e.height != h) {
    if (e.texture != nullptr) SDL_DestroyTexture(e.texture);
    e.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (e.texture == nullptr) {
      ReportOnce("rt:" + rt->name(), "Render texture '" + rt->name() + "' cannot be made: " + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    e.width = w;
    e.height = h;
  }
  SDL_UpdateTexture(e.texture, nullptr, pixels.data(), w * 4);
  return e.texture;
}

TTF_Font* DeviceImpl::FontAt(const std::string& path, int pixelSize) {
  std::string key = path;
  key.append("#").append(std::to_string(pixelSize));
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  if (!ttfTried) {
    // Started on first use: a run that draws no text (most headless ones) never pays for it.
    ttfTried = true;
    ttfStarted = TTF_Init() == 0;
    if (!ttfStarted) Log::Error(std::string("Text drawing not available: ") + TTF_GetError());
  }
  if (!ttfStarted) return nullptr;
  TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
  if (f == nullptr) {
    ReportOnce("font:" + path, "Font " + path + " cannot be opened: " + TTF_GetError());
    return nullptr;
  }
  fonts_[key] = f;
  return f;
}

const TextEntry* DeviceImpl::Text(const std::string& fontPath, int pixelSize, FontStyle style, int wrapWidth, int align,
                                  std::string_view text) {
  if (text.empty() || pixelSize <= 0) return nullptr;
  std::string key;
  key.reserve(fontPath.size() + text.size() + 24);
  key.append(fontPath).append("#").append(std::to_string(pixelSize)).append("#");
  key.append(std::to_string(static_cast<int>(style))).append("#").append(std::to_string(wrapWidth));
  key.append("#").append(std::to_string(align)).append("#").append(text);
  auto it = texts_.find(key);
  if (it != texts_.end()) {
    it->second.lastUsed = frame;
    return &it->second;
  }
  TTF_Font* font = FontAt(fontPath, pixelSize);
  if (font == nullptr) return nullptr;
  int ttfStyle = TTF_STYLE_NORMAL;
  if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) ttfStyle |= TTF_STYLE_BOLD;
  if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic) ttfStyle |= TTF_STYLE_ITALIC;
  TTF_SetFontStyle(font, ttfStyle);
  TTF_SetFontWrappedAlign(
      font, align == 1 ? TTF_WRAPPED_ALIGN_CENTER : (align == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_LEFT));
  const std::string s(text);
  SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), SDL_Color{255, 255, 255, 255},
                                                     static_cast<Uint32>(std::max(wrapWidth, 0)));
  if (surf == nullptr) {
    ReportOnce("text:" + fontPath, std::string("Text cannot be drawn with ") + fontPath + ": " + TTF_GetError());
    return nullptr;
  }
  TextEntry e;
  e.texture = NewTexture(surf);
  e.width = surf->w;
  e.height = surf->h;
  e.lastUsed = frame;
  SDL_FreeSurface(surf);
  if (e.texture == nullptr) return nullptr;
  return &(texts_[key] = e);
}

void DeviceImpl::EndFrame() {
  for (auto it = exactSeen_.begin(); it != exactSeen_.end();) {
    it = it->second < frame ? exactSeen_.erase(it) : std::next(it);
  }
  ++frame;
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame - it->second.lastUsed > kTextFrames) {
      DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [base, set] : turned_) {
    for (auto it = set.turns.begin(); it != set.turns.end();) {
      if (frame - it->second.lastUsed > kTurnedFrames) {
        DestroyTexture(it->second.texture);
        it = set.turns.erase(it);
      } else {
        ++it;
      }
    }
  }
  if (frame % 60 != 0) return;
  for (auto it = files_.begin(); it != files_.end();) {
    if (frame - it->second.lastUsed > kFileTextureFrames) {
      DestroyFileTexture(it->second.texture);
      it = files_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = live_.begin(); it != live_.end();) {
    if (it->second.source.expired()) {
      SDL_DestroyTexture(it->second.texture);
      it = live_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace vt::detail
