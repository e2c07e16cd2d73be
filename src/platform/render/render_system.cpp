/*
 * Keeps the lists of cameras, renderers and overlays of a scene and turns them into frames.
 * OnRender leads to RenderFrame, which draws the scene once, or twice when new pictures had to be
 * rasterised, then writes a requested capture and presents. Cameras and renderers are held as Refs
 * that can go dead and are tested before use, whereas overlays are raw pointers and must be
 * removed before they are destroyed. The content root in the settings is shared with the material
 * and sprite libraries.
 */
#include "platform/render/render_system.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/content/resource_path.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/draw_context.h"
#include "platform/render/render_device.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderer.h"

namespace vt {

// Members are initialised in the order they are declared, so settings_ must stay declared before
// the two libraries that read contentRoot from it.
RenderSystem::RenderSystem(Scene& scene)
    : scene_(scene), materials_(settings_.contentRoot), sprites_(settings_.contentRoot) {}

RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::Of(Scene& scene) { return scene.GetOrAddSystem<RenderSystem>(); }

void RenderSystem::SetDevice(std::shared_ptr<RenderDevice> device) { device_ = std::move(device); }

// The libraries were given the earlier content root at construction, so a new one has to be passed
// on to them.
void RenderSystem::SetSettings(RenderSettings settings) {
  settings_ = std::move(settings);
  materials_.SetContentRoot(settings_.contentRoot);
  sprites_.SetContentRoot(settings_.contentRoot);
}

Vec2 RenderSystem::screenSize() const {
  if (device_ != nullptr) return {static_cast<float>(device_->width()), static_cast<float>(device_->height())};
  return {static_cast<float>(width_), static_cast<float>(height_)};
}

void RenderSystem::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Warning("Screen size " + std::to_string(width) + " x " + std::to_string(height) + " ignored: not positive");
    return;
  }
  width_ = width;
  height_ = height;
}

std::shared_ptr<RenderTexture> RenderSystem::CreateRenderTexture(const std::string& name, int width, int height) {
  auto rt = std::make_shared<RenderTexture>(name, width, height);
  // An existing entry of the same name is replaced. Whoever still holds the former texture keeps
  // it, but lookups find the new one.
  renderTextures_[name] = rt;
  return rt;
}

std::shared_ptr<RenderTexture> RenderSystem::FindRenderTexture(std::string_view name) const {
  auto it = renderTextures_.find(std::string(name));
  return it == renderTextures_.end() ? nullptr : it->second;
}

std::shared_ptr<RenderTexture> RenderSystem::LoadRenderTexture(std::string_view resourcePath) {
  // The resource path doubles as the name, so a texture created in code under that name is
  // returned without reading a file.
  if (auto found = FindRenderTexture(resourcePath)) return found;
  const std::filesystem::path file = ResourceFilePath(settings_.contentRoot, resourcePath, ".rendertexture.json");
  if (file.empty()) {
    Log::Warning("render texture \"" + std::string(resourcePath) + "\": not a resource path");
    return nullptr;
  }
  std::ifstream in(file);
  // Parsing does not throw and accepts comments. Malformed text yields a value that is not an
  // object, so both sizes come out as 0 and the range test below rejects it, as it does a missing
  // key or a value such as 360.5.
  nlohmann::json doc = in ? nlohmann::json::parse(in, nullptr, false, true) : nlohmann::json();
  const auto size = [&](const char* key) {
    auto it = doc.is_object() ? doc.find(key) : doc.end();
    return it != doc.end() && it->is_number_integer() ? it->get<int64_t>() : int64_t{0};
  };
  const int64_t width = size("width");
  const int64_t height = size("height");
  constexpr int64_t kMaxSide = 4096;
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    Log::Warning(file.string() + ": " + (in ? "needs whole \"width\" and \"height\" of 1 ... 4096" : "cannot read") +
                 "; render texture " + std::string(resourcePath) + " not made");
    return nullptr;
  }
  return CreateRenderTexture(std::string(resourcePath), static_cast<int>(width), static_cast<int>(height));
}

int RenderSystem::SortingLayerIndex(std::string_view name) const {
  for (size_t i = 0; i < sortingLayers.size(); ++i) {
    if (sortingLayers[i] == name) return static_cast<int>(i);
  }
  return 0;
}

Camera* RenderSystem::mainCamera() const {
  // A camera tagged "MainCamera" wins over untagged ones; among equals the lowest depth, then the
  // first enabled.
  Camera* best = nullptr;
  bool bestTagged = false;
  for (const Ref<Camera>& r : cameras_) {
    Camera* c = r.Get();
    if (c == nullptr || !c->isActiveAndEnabled()) continue;
    const bool tagged = c->gameObject().CompareTag("MainCamera");
    // A tagged camera of depth 5 beats an untagged one of depth -1. The strict comparison keeps
    // the camera registered earlier when tag and depth are equal.
    if (best == nullptr || (tagged && !bestTagged) || (tagged == bestTagged && c->depth < best->depth)) {
      best = c;
      bestTagged = tagged;
    }
  }
  return best;
}

void RenderSystem::Register(Camera& camera) {
  for (const Ref<Camera>& r : cameras_) {
    if (r.Get() == &camera) return;
  }
  cameras_.emplace_back(camera);
}

void RenderSystem::Unregister(Camera& camera) {
  // Entries whose camera is already gone are swept out on the same pass.
  std::erase_if(cameras_, [&](const Ref<Camera>& r) { return r.Get() == &camera || !r.IsValid(); });
}

void RenderSystem::Register(Renderer& renderer) {
  // Each registration takes a fresh number, so a renderer that registers again moves behind its
  // equals and is drawn over them.
  renderer.serial_ = nextSerial_++;
  renderers_.emplace_back(renderer);
}

void RenderSystem::Unregister(Renderer& renderer) {
  for (size_t i = 0; i < renderers_.size(); ++i) {
    if (renderers_[i].Get() == &renderer) {
      // Filling the gap with the last entry changes the list order, which is harmless because
      // DrawScene sorts and settles ties by serial.
      renderers_[i] = renderers_.back();
      renderers_.pop_back();
      return;
    }
  }
}

void RenderSystem::AddOverlay(RenderOverlay& overlay) {
  if (std::find(overlays_.begin(), overlays_.end(), &overlay) == overlays_.end()) overlays_.push_back(&overlay);
}

void RenderSystem::RemoveOverlay(RenderOverlay& overlay) { std::erase(overlays_, &overlay); }

void RenderSystem::CaptureNextFrame(std::string path) { capturePath_ = std::move(path); }

void RenderSystem::OnRender() {
  if (drawFrames || !capturePath_.empty()) RenderFrame();
}

bool RenderSystem::RenderFrame() {
  if (device_ == nullptr) return false;
  // The pictures a frame shows for the first time are gathered while it is drawn, rasterised
  // together on a few threads, and the frame drawn again with them: a first frame costs the
  // largest of its pictures rather than all of them one after the other.
  device_->BeginPictureBatch();
  DrawScene();
  // The second pass starts with its own Clear, so nothing of the incomplete first pass remains.
  if (device_->FinishPictureBatch()) DrawScene();
  if (!capturePath_.empty()) {
    if (!device_->SavePng(capturePath_)) ++failedCaptures_;
    // Cleared after a failure too, so one request makes one attempt and is not repeated every
    // frame.
    capturePath_.clear();
  }
  device_->Present();
  return true;
}

void RenderSystem::DrawScene() {
  DrawContext ctx(*device_, sprites_, settings_.fontPath);
  Camera* camera = mainCamera();
  ctx.Clear(camera != nullptr ? camera->backgroundColor : Color::Black());

  lastRenderers_ = 0;
  if (camera != nullptr) {
    struct Item {
      Renderer* renderer;
      int layer;
      int order;
      float depth;
      uint64_t serial;
    };
    std::vector<Item> items;
    items.reserve(renderers_.size());
    for (const Ref<Renderer>& r : renderers_) {
      Renderer* p = r.Get();
      if (p == nullptr || !p->isActiveAndEnabled()) continue;
      items.push_back({p, SortingLayerIndex(p->sortingLayerName), p->sortingOrder, p->SortDepth(), p->serial_});
    }
    // std::sort does not keep equal items in order; the serial as last key gives ties a fixed
    // order from frame to frame, so they do not flicker.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      if (a.depth != b.depth) return a.depth > b.depth;
      return a.serial < b.serial;
    });
    const CameraView view = camera->View();
    // What lies under the topmost renderer that covers the whole screen opaquely cannot be
    // seen: drawing starts there (backdrops of scenes kept behind the level cost nothing).
    size_t first = 0;
    // Searches from the top down. If items 1 and 3 of six both hide the screen, drawing starts at
    // 3; if none does, first stays 0 and all are drawn.
    for (size_t i = items.size(); i-- > 0;) {
      if (items[i].renderer->HidesScreen(ctx, view)) {
        first = i;
        break;
      }
    }
    for (size_t i = first; i < items.size(); ++i) items[i].renderer->Render(ctx, view);
    lastRenderers_ = static_cast<int>(items.size());
  }

  // Sorting a copy leaves the registered order alone, and an overlay that adds or removes overlays
  // while drawing does not disturb this loop. The stable sort keeps equal orders in the sequence
  // they were added.
  std::vector<RenderOverlay*> overlays = overlays_;
  std::stable_sort(overlays.begin(), overlays.end(), [](const RenderOverlay* a, const RenderOverlay* b) {
    return a->overlayOrder() < b->overlayOrder();
  });
  for (RenderOverlay* o : overlays) o->DrawOverlay(ctx);

  lastDrawCalls_ = ctx.drawCalls();
}

}  // namespace vt
