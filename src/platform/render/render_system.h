// RenderSystem: the scene's drawing service (scene.GetOrAddSystem<RenderSystem>()). In the render
// phase of every frame it draws, when a RenderDevice is attached: the frame cleared to the main
// camera's background colour, the world's renderers through the main camera (sorting layer, then
// sortingOrder, then farther first), then the overlays (the UI canvases), and presents the frame.
// Without a device it only keeps the logic (cameras, screen size, materials, sprites) working,
// so tests and tools can run without drawing.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/scene_system.h"
#include "platform/render/material.h"
#include "platform/render/sprite_library.h"

namespace vt {

class Scene;
class Camera;
class Renderer;
class RenderDevice;
class RenderTexture;
class DrawContext;

struct RenderSettings {
  std::filesystem::path contentRoot = VANTREL_CONTENT_DIR;  // where sprite and material paths start
  // TrueType font used by text that names none (Debian package fonts-dejavu-core).
  std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
};

// Something drawn over the world after every renderer (the UI). Overlays are drawn in order of
// overlayOrder(), lower first.
class RenderOverlay {
 public:
  virtual ~RenderOverlay() = default;
  virtual int overlayOrder() const { return 0; }
  virtual void DrawOverlay(DrawContext& ctx) = 0;
};

class RenderSystem : public SceneSystem {
 public:
  static constexpr int kDefaultWidth = 720;
  static constexpr int kDefaultHeight = 1280;

  explicit RenderSystem(Scene& scene);
  ~RenderSystem() override;
  static RenderSystem& Of(Scene& scene);

  // Rendering runs after every other system's render step.
  int order() const override { return 1000; }

  void SetDevice(std::shared_ptr<RenderDevice> device);
  RenderDevice* device() const { return device_.get(); }

  void SetSettings(RenderSettings settings);
  const RenderSettings& settings() const { return settings_; }

  // Screen size in pixels: the device's, or the one set here when there is no device
  // (720 x 1280 unless set).
  Vec2 screenSize() const;
  void SetScreenSize(int width, int height);

  MaterialLibrary& materials() { return materials_; }
  const MaterialLibrary& materials() const { return materials_; }
  SpriteLibrary& sprites() { return sprites_; }

  // Render textures by name (a video player writes into one, a sprite shows it).
  std::shared_ptr<RenderTexture> CreateRenderTexture(const std::string& name, int width, int height);
  std::shared_ptr<RenderTexture> FindRenderTexture(std::string_view name) const;
  // The render texture of a resource path ("CrossTVVertical": <content>/CrossTVVertical.rendertexture.json,
  // {"width": 360, "height": 640}), made on first use and then shared under that name. A missing
  // or malformed file gives nullptr after one warning line.
  std::shared_ptr<RenderTexture> LoadRenderTexture(std::string_view resourcePath);

  // Sorting layers from back to front; renderers on an unknown layer use the first one.
  std::vector<std::string> sortingLayers{"Default"};
  int SortingLayerIndex(std::string_view name) const;

  Camera* mainCamera() const;

  // False: the render phase draws only frames asked for with CaptureNextFrame (headless runs
  // that take a few screenshots need not pay for every frame).
  bool drawFrames = true;

  void OnRender() override;
  // Draws one frame into the device now (OnRender does this every frame); false without device.
  bool RenderFrame();
  // Writes the next drawn frame to a PNG file (before it is presented, so windows work too).
  void CaptureNextFrame(std::string path);
  // Captures asked for that could not be written (each already logged with one error line).
  int failedCaptures() const { return failedCaptures_; }

  // Renderers drawn and drawing calls made in the last frame (benchmarks, tests).
  int lastRendererCount() const { return lastRenderers_; }
  int lastDrawCalls() const { return lastDrawCalls_; }

  // Called by cameras, renderers and overlays as they are enabled and disabled.
  void Register(Camera& camera);
  void Unregister(Camera& camera);
  void Register(Renderer& renderer);
  void Unregister(Renderer& renderer);
  void AddOverlay(RenderOverlay& overlay);
  void RemoveOverlay(RenderOverlay& overlay);

 private:
  // The renderers and overlays drawn once onto the cleared device.
  void DrawScene();

  Scene& scene_;
  std::shared_ptr<RenderDevice> device_;
  RenderSettings settings_;
  MaterialLibrary materials_;
  SpriteLibrary sprites_;
  int width_ = kDefaultWidth;
  int height_ = kDefaultHeight;
  std::vector<Ref<Camera>> cameras_;
  std::vector<Ref<Renderer>> renderers_;
  std::vector<RenderOverlay*> overlays_;
  std::unordered_map<std::string, std::shared_ptr<RenderTexture>> renderTextures_;
  std::string capturePath_;
  int failedCaptures_ = 0;
  uint64_t nextSerial_ = 1;
  int lastRenderers_ = 0;
  int lastDrawCalls_ = 0;
};

}  // namespace vt
