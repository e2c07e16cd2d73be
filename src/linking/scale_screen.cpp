/*
 * Enlarges the camera's orthographic size once, at creation, by how much narrower the screen is
 * than the designed aspect.
 */
#include "linking/scale_screen.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"

namespace vantrel {

void ScaleScreen::Awake() {
  c = GetComponent<vt::Camera>();
  if (!c) return;
  const float s0 = c->orthographicSize;
  const auto width = static_cast<float>(c->pixelWidth());
  const auto height = static_cast<float>(c->pixelHeight());
  if (width <= 0.0f || height <= 0.0f) return;  // no screen yet: keep the designed size
  const float a = width / height;
  // With s0 = 5, an aspect of 0.45 gives 5 * 0.5625 / 0.45 = 6.25; an aspect of 0.75 gives 3.75,
  // so max keeps 5.
  c->orthographicSize = std::max(s0, s0 * kDesignAspect / a);
}

}  // namespace vantrel
