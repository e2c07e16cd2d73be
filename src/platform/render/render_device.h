// RenderDevice: where frames are drawn — a window with an accelerated renderer, or, headless, a
// software renderer on an ARGB8888 picture in memory (tests, the level verifier, screenshots).
// The app creates one and gives it to the scene's RenderSystem; it owns the drawing library's
// window, renderer and every texture cache, and outlives the scenes drawn on it.
#pragma once

#include <memory>
#include <string>

#include "platform/render/pixel_image.h"

namespace vt {

namespace detail {
class DeviceImpl;
}

struct RenderDeviceDef {
  bool headless = true;  // false: open a window
  int width = 720;       // pixels (> 0); the window's initial client size
  int height = 1280;
  std::string title = "Vantrel";  // window title
  bool vsync = true;              // window only: wait for the display's refresh on Present
  bool resizable = true;          // window only
  // Headless only: upright pictures are copied into the picture in memory by our own span copy
  // (the same pixels, several times faster) where the renderer's blending allows it.
  bool fastCopy = true;
};

class RenderDevice {
 public:
  // A device as described, or null with one error line saying why.
  static std::shared_ptr<RenderDevice> Create(const RenderDeviceDef& def);
  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  bool headless() const;
  // Size of the drawing surface in pixels (a window's logical size when one is set, else its
  // current drawable size).
  int width() const;
  int height() const;

  // Window only: draw at a fixed logical size, scaled to fit the window with bars on the sides
  // that do not match its aspect (and pointer positions reported in that size). 0, 0 turns it off.
  void SetLogicalSize(int width, int height);

  // A frame's new pictures drawn together: after BeginPictureBatch, SVG pictures not made yet
  // are only noted (their draws show nothing) from the first large one on; FinishPictureBatch
  // rasterises them side by side on a few threads and answers true when there were any, so the
  // frame is to be drawn again.
  void BeginPictureBatch();
  bool FinishPictureBatch();

  // Shows the frame drawn since the last Present (window); headless frames stay in memory.
  void Present();
  // The picture drawn so far this frame (or the last presented one, headless).
  PixelImage Capture() const;
  // Capture() written as a PNG file; false with one error line on failure.
  bool SavePng(const std::string& path) const;

  detail::DeviceImpl& impl() { return *impl_; }

 private:
  RenderDevice();
  std::unique_ptr<detail::DeviceImpl> impl_;
};

}  // namespace vt
