// Colour and alpha tweens drive the colours of sprites, UI graphics and canvas groups.
#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace vt {
namespace {

// Runs four tweens side by side on a canvas group, an image, a text and a sprite, and compares the
// colours once they have ended. The tween manager is a system of the scene, so running frames is
// what moves the tweens forward.
TEST(ColorTweenTest, FadesAndColourTweensReachEveryColourTarget) {
  Scene scene;
  RectTransform& canvas = RectTransform::Create(scene, "Canvas");
  canvas.gameObject().AddComponent<Canvas>();
  CanvasGroup& group = canvas.gameObject().AddComponent<CanvasGroup>();
  Image& image = RectTransform::Create(scene, "Fade", &canvas.transform()).gameObject().AddComponent<Image>();
  Text& text = RectTransform::Create(scene, "Title", &canvas.transform()).gameObject().AddComponent<Text>();
  SpriteRenderer& sprite = scene.CreateObject("Hand").AddComponent<SpriteRenderer>();
  // Starts transparent with three different channels, so a fade that touched red, green or blue
  // would show.
  image.color = {0.2f, 0.4f, 0.6f, 0.0f};

  TweenManager& tweens = scene.GetOrAddSystem<TweenManager>();
  tweens.Fade(group, 0.0f, 0.2f);
  tweens.Fade(image, 1.0f, 0.2f);
  tweens.ColorTo(text, {1.0f, 0.0f, 0.0f, 1.0f}, 0.2f);
  tweens.Fade(sprite, 0.25f, 0.2f);
  // 20 frames of 1/60 s make about 0.33 s, well past the 0.2 s of the tweens, so the end values
  // can be compared.
  for (int i = 0; i < 20; ++i) scene.Frame(1.0f / 60.0f);

  EXPECT_FLOAT_EQ(group.alpha, 0.0f);
  EXPECT_EQ(image.color, (Color{0.2f, 0.4f, 0.6f, 1.0f}));  // a fade keeps the colour
  EXPECT_EQ(text.color, (Color{1.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_FLOAT_EQ(sprite.color.a, 0.25f);
}

}  // namespace
}  // namespace vt
