// A scene drawn headless for render tests: its render system on a device, reading pictures from
// a content folder, and a main camera that shows 100 screen pixels per world unit on a
// 1280-pixel-high screen (cleared to `background` when given).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/render_device.h"
#include "platform/render/render_system.h"

namespace vt::test {

inline Camera& SetUpDrawnScene(Scene& scene, std::shared_ptr<RenderDevice> device,
                               const std::filesystem::path& content, std::optional<Color> background = {}) {
  RenderSystem& rs = RenderSystem::Of(scene);
  RenderSettings settings;
  settings.contentRoot = content;
  rs.SetSettings(settings);
  rs.SetDevice(std::move(device));
  GameObject& cam = scene.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.transform().SetPosition({0.0f, 0.0f, -10.0f});
  Camera& c = cam.AddComponent<Camera>();
  c.orthographicSize = 6.4f;
  if (background) c.backgroundColor = *background;
  return c;
}

}  // namespace vt::test
