// Camera: the orthographic view of the world. It looks along +z from its position, shows
// 2 * orthographicSize world units of height and aspect() times as much width, and converts
// between world points and screen points (pixels, origin at the bottom-left, y up).
// The main camera is the enabled camera tagged "MainCamera" (else the first enabled one).
// Its rotation is not used: the game's views are upright.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace vt {

class Scene;

// The mapping from world to screen of one camera for one frame.
struct CameraView {
  Vec2 center;                 // world x-y at the middle of the screen
  float pixelsPerUnit = 1.0f;  // screen pixels per world unit
  Vec2 screenSize;             // pixels

  Vec2 ToScreen(Vec3 world) const {
    return {(world.x - center.x) * pixelsPerUnit + screenSize.x * 0.5f,
            (world.y - center.y) * pixelsPerUnit + screenSize.y * 0.5f};
  }
  Vec2 ToWorld(Vec2 screen) const {
    return {(screen.x - screenSize.x * 0.5f) / pixelsPerUnit + center.x,
            (screen.y - screenSize.y * 0.5f) / pixelsPerUnit + center.y};
  }
};

class Camera : public Component {
 public:
  // Template fields.
  float orthographicSize = 5.0f;                     // half the view's height, world units (> 0)
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};  // what the frame is cleared to
  float depth = 0.0f;                                // among several cameras: lower ones are main first

  // Screen size in pixels (the render device's, or the size set on the RenderSystem).
  int pixelWidth() const;
  int pixelHeight() const;
  // Width / height of the screen.
  float aspect() const;

  // Screen point (pixels, origin bottom-left, z = distance in front of the camera) to world.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  // World point to screen point; z is the distance in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // Viewport points run from (0, 0) at the bottom-left to (1, 1) at the top-right.
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;

  CameraView View() const;

  // The scene's main camera, or null.
  static Camera* Main(const Scene& scene);

  // Registration with the scene's RenderSystem; subclasses that override these call them.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace vt
