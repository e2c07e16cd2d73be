/*
 * Sets up an SDL renderer on either a picture in memory or a window, and answers size, present and
 * capture calls for both. Create fills a DeviceImpl step by step; from then on a non-null surface
 * is what marks the in-memory case, and the methods branch on it. The memory picture is read
 * directly, while a window has to be read back through the renderer. Present also ends the frame
 * in DeviceImpl, so it belongs after all drawing of a frame.
 */
#include "platform/render/render_device.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/render/detail/device_impl.h"

namespace vt {

RenderDevice::RenderDevice() : impl_(std::make_unique<detail::DeviceImpl>()) {}
RenderDevice::~RenderDevice() = default;

void RenderDevice::BeginPictureBatch() { impl_->BeginPictureBatch(); }

bool RenderDevice::FinishPictureBatch() { return impl_->FinishPictureBatch(); }

std::shared_ptr<RenderDevice> RenderDevice::Create(const RenderDeviceDef& def) {
  if (def.width <= 0 || def.height <= 0) {
    Log::Error("Render device not created: size " + std::to_string(def.width) + " x " + std::to_string(def.height) +
               " is not positive");
    return nullptr;
  }
  // The constructor is private, so make_shared cannot reach it. From here on an early return drops
  // the only owner, and the DeviceImpl goes with it.
  std::shared_ptr<RenderDevice> device(new RenderDevice());
  detail::DeviceImpl& d = *device->impl_;
  d.headless = def.headless;
  d.fastCopyWanted = def.headless && def.fastCopy;

  if (def.headless) {
    // Headless runs need no display: the dummy video driver keeps the event queue working, and
    // the software renderer draws into a picture in memory (the dummy driver's own renderer
    // cannot hold textures).
    const bool chooseDriver = std::getenv("SDL_VIDEODRIVER") == nullptr;
    // A driver named in the environment takes precedence. The hint is reset straight after the
    // start, so it does not steer a later video start in the same process.
    if (chooseDriver) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    d.videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (chooseDriver) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // Only a warning: the software renderer draws into a plain surface and can be made without a
    // video driver.
    if (!d.videoStarted) Log::Warning(std::string("Headless video driver not started: ") + SDL_GetError());
    d.surface = SDL_CreateRGBSurfaceWithFormat(0, def.width, def.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (d.surface == nullptr) {
      Log::Error(std::string("Render device not created: no picture in memory: ") + SDL_GetError());
      return nullptr;
    }
    d.renderer = SDL_CreateSoftwareRenderer(d.surface);
    if (d.renderer == nullptr) {
      Log::Error(std::string("Render device not created: no software renderer: ") + SDL_GetError());
      return nullptr;
    }
  } else {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Error(std::string("Render device not created: video not started: ") + SDL_GetError());
      return nullptr;
    }
    d.videoStarted = true;
    // The dummy and offscreen drivers open "windows" nobody can see: that is no display.
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string driverName = driver != nullptr ? driver : "";
    if (driverName.empty() || driverName == "dummy" || driverName == "offscreen" || driverName == "evdev") {
      Log::Error("Render device not created: no display (video driver \"" + driverName + "\")");
      return nullptr;
    }
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
    d.window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width,
                                def.height, flags);
    if (d.window == nullptr) {
      Log::Error(std::string("Render device not created: no window: ") + SDL_GetError());
      return nullptr;
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED;
    if (def.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
    d.renderer = SDL_CreateRenderer(d.window, -1, rflags);
    if (d.renderer == nullptr) {
      // The second try asks for software drawing without the vsync flag, so def.vsync has no
      // effect on this path.
      Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() + "): drawing in software");
      d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (d.renderer == nullptr) {
      Log::Error(std::string("Render device not created: no renderer: ") + SDL_GetError());
      return nullptr;
    }
  }
  // This mode governs fills and lines drawn through the renderer, letting their alpha mix with
  // what is below; SDL textures carry a blend mode of their own.
  SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  // True only when the renderer reports itself as not software. A failed query leaves it false.
  d.smooth = SDL_GetRendererInfo(d.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
  // The font engine starts with the first text drawn (DeviceImpl::FontAt).
  return device;
}

bool RenderDevice::headless() const { return impl_->headless; }

void RenderDevice::SetLogicalSize(int width, int height) {
  if (impl_->surface != nullptr) return;  // a picture in memory has its own fixed size
  SDL_RenderSetLogicalSize(impl_->renderer, std::max(width, 0), std::max(height, 0));
}

int RenderDevice::width() const {
  if (impl_->surface != nullptr) return impl_->surface->w;
  // SDL reports a logical size of 0 when none is set, and then the real output size is used. On a
  // window whose output is 1000 pixels wide, a logical width of 720 gives 720, and no logical size
  // gives 1000.
  int w = 0, h = 0;
  SDL_RenderGetLogicalSize(impl_->renderer, &w, &h);
  if (w > 0) return w;
  SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  return w;
}

int RenderDevice::height() const {
  if (impl_->surface != nullptr) return impl_->surface->h;
  int w = 0, h = 0;
  SDL_RenderGetLogicalSize(impl_->renderer, &w, &h);
  if (h > 0) return h;
  SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  return h;
}

void RenderDevice::Present() {
  SDL_RenderPresent(impl_->renderer);
  impl_->EndFrame();
}

PixelImage RenderDevice::Capture() const {
  PixelImage img;
  img.width = width();
  img.height = height();
  img.argb.assign(static_cast<size_t>(img.width) * static_cast<size_t>(img.height), 0);
  // SDL may queue drawing commands. Without the flush the surface could still lack the latest
  // draws when its pixels are copied below.
  SDL_RenderFlush(impl_->renderer);
  if (impl_->surface != nullptr) {
    SDL_Surface* s = impl_->surface;
    SDL_LockSurface(s);
    for (int y = 0; y < img.height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
      std::copy(row, row + img.width, img.argb.begin() + static_cast<ptrdiff_t>(y) * img.width);
    }
    SDL_UnlockSurface(s);
  } else {
    // A window with a logical size: read the whole output (bars included) at its real size.
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(impl_->renderer, &lw, &lh);
    // With a logical size of 720 x 1280 in a 1000 x 1280 output, the picture becomes 1000 wide, so
    // the size and the buffer set above are replaced here.
    if (lw > 0) SDL_RenderSetLogicalSize(impl_->renderer, 0, 0);
    SDL_GetRendererOutputSize(impl_->renderer, &img.width, &img.height);
    img.argb.assign(static_cast<size_t>(img.width) * static_cast<size_t>(img.height), 0);
    int rc = SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, img.argb.data(), img.width * 4);
    // Restored before the result is checked, so a failed read also leaves the logical size in
    // force.
    if (lw > 0) SDL_RenderSetLogicalSize(impl_->renderer, lw, lh);
    if (rc != 0) {
      Log::Error(std::string("Screen cannot be read: ") + SDL_GetError());
      return {};
    }
  }
  return img;
}

bool RenderDevice::SavePng(const std::string& path) const { return Capture().SavePng(path); }

}  // namespace vt
