/*
 * Derives the screen mapping of an orthographic camera from the current screen size, the transform
 * and orthographicSize. View rebuilds that mapping on each call, and the screen and viewport
 * conversions go through it. OnEnable and OnDisable register and unregister the camera with the
 * scene's RenderSystem, which also supplies the main one.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/render_system.h"

namespace vt {

namespace {

Vec2 ScreenSizeOf(const Scene& scene) {
  if (const RenderSystem* rs = scene.GetSystem<RenderSystem>()) return rs->screenSize();
  return {static_cast<float>(RenderSystem::kDefaultWidth), static_cast<float>(RenderSystem::kDefaultHeight)};
}

}  // namespace

int Camera::pixelWidth() const { return static_cast<int>(ScreenSizeOf(scene()).x); }
int Camera::pixelHeight() const { return static_cast<int>(ScreenSizeOf(scene()).y); }

float Camera::aspect() const {
  const Vec2 s = ScreenSizeOf(scene());
  return s.y > 0.0f ? s.x / s.y : 1.0f;
}

CameraView Camera::View() const {
  CameraView v;
  v.screenSize = ScreenSizeOf(scene());
  v.center = transform().position().xy();
  // The floor keeps the divisor above zero; at size 5 a 720-pixel-high screen gives 72 pixels per
  // unit.
  const float size = std::max(orthographicSize, 1e-6f);
  v.pixelsPerUnit = v.screenSize.y / (2.0f * size);
  return v;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const CameraView v = View();
  const Vec2 w = v.ToWorld(screen.xy());
  // Depth is kept relative to the camera: at z -10, a screen z of 10 gives world z 0.
  return {w.x, w.y, transform().position().z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const CameraView v = View();
  const Vec2 s = v.ToScreen(world);
  return {s.x, s.y, world.z - transform().position().z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  const Vec2 s = ScreenSizeOf(scene());
  return ScreenToWorldPoint({viewport.x * s.x, viewport.y * s.y, viewport.z});
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Vec2 s = ScreenSizeOf(scene());
  const Vec3 p = WorldToScreenPoint(world);
  // A zero-sized screen gives 0 on that axis instead of dividing by zero.
  return {s.x > 0.0f ? p.x / s.x : 0.0f, s.y > 0.0f ? p.y / s.y : 0.0f, p.z};
}

Camera* Camera::Main(const Scene& scene) {
  const RenderSystem* rs = scene.GetSystem<RenderSystem>();
  return rs != nullptr ? rs->mainCamera() : nullptr;
}

void Camera::OnEnable() { RenderSystem::Of(scene()).Register(*this); }

void Camera::OnDisable() {
  if (RenderSystem* rs = scene().GetSystem<RenderSystem>()) rs->Unregister(*this);
}

}  // namespace vt
