#include "screens/ui_controller.h"

#include "game/task_util.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/image.h"

namespace vantrel {

vt::Ref<UIController> UIController::instance;

void UIController::StartFadeScreen(Callback callback) {
  vt::Image* image = fadeScreen.Get();
  if (image == nullptr) {
    // No cover to show: the change still happens when the screen would have been covered.
    TaskUtil::Delay(*this, std::move(callback), kFadeSeconds);
    return;
  }
  image->gameObject().SetActive(true);
  vt::TweenDef def;
  def.ease = vt::Ease::InBack;
  def.link = vt::Ref<vt::Object>(this);
  def.onComplete = [this, callback = std::move(callback)] {
    EndFadeScreen();
    if (callback) callback();
  };
  scene().GetOrAddSystem<vt::TweenManager>().Fade(*image, 1.0f, kFadeSeconds, std::move(def));
}

void UIController::EndFadeScreen() {
  vt::Image* image = fadeScreen.Get();
  if (image == nullptr) return;
  vt::TweenDef def;
  def.ease = vt::Ease::OutBack;
  def.onComplete = [cover = fadeScreen] {
    if (cover) cover->gameObject().SetActive(false);
  };
  scene().GetOrAddSystem<vt::TweenManager>().Fade(*image, 0.0f, kFadeSeconds, std::move(def));
}

void UIController::Awake() {
  if (!instance) instance = this;
}

void UIController::OnDestroy() {
  if (instance == this) instance.Reset();
}

}  // namespace vantrel
