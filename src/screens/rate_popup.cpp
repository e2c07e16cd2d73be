/*
 * Runs the rating popup from grow-in to close. allowClickClose guards the way out: OnOpen sets it
 * after the grow-in and a further wait, and OnClose returns early until then and clears it for the
 * next opening. The rate button saves the answer first, then asks the bridge for the store page
 * and ends in the same OnClose.
 */
#include "screens/rate_popup.h"

#include "base/task_util.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/tween/tween_manager.h"
#include "screens/rate_controller.h"
#include "screens/ui_controller.h"
#include "services/bridge.h"

namespace vantrel {

void RatePopup::OnOpen() {
  gameObject().SetActive(true);
  if (container) {
    vt::Ref<RatePopup> self = this;
    vt::TweenDef def;
    def.ease = vt::Ease::OutBack;
    def.onComplete = [self] {
      RatePopup* popup = self.Get();
      if (popup == nullptr) return;
      // The wait starts when the tween ends, so closing is allowed about 0.5 + 0.5 = 1 second
      // after opening.
      TaskUtil::Delay(*popup, [self] {
        if (RatePopup* p = self.Get()) p->allowClickClose = true;
      }, kCloseDelaySeconds);
    };
    scene().GetOrAddSystem<vt::TweenManager>().Scale(container->transform(), vt::Vec3{1.0f, 1.0f, 1.0f}, kOpenSeconds, def);
  } else {
    // With no panel there is no tween to wait for, so one delay covers both spans.
    TaskUtil::Delay(*this, [self = vt::Ref<RatePopup>(this)] {
      if (RatePopup* p = self.Get()) p->allowClickClose = true;
    }, kOpenSeconds + kCloseDelaySeconds);
  }
  if (UIController* ui = UIController::instance.Get()) ui->FadeInPanel();
}

void RatePopup::OnClose() {
  if (!allowClickClose) return;
  allowClickClose = false;
  if (UIController* ui = UIController::instance.Get()) ui->FadeOutPanel();
  if (container) container->transform().SetLocalScale({0.0f, 0.0f, 0.0f});
  gameObject().SetActive(false);
}

void RatePopup::OnRateButtonClick() {
  // The line marks the press in the log; it is no error, so it is an information line.
  vt::Log::Info("Rate");
  RateController::SetHasRate(true);
  if (Bridge* bridge = Bridge::instance.Get()) {
    bridge->OpenRate();  // the store page of the service settings, in the system browser
  } else {
    vt::Log::Warning("RatePopup: no service bridge in this scene; the store page is not opened");
  }
  OnClose();
}

}  // namespace vantrel
