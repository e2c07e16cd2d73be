/*
 * Offers the rating popup after certain wins and remembers each offer. CheckRateStatus takes the
 * level number from the game controller, asks IsDue, schedules the popup and then stores the
 * level, so a second check at that level stops in IsDue.
 */
#include "screens/rate_controller.h"

#include "game/game_controller.h"
#include "base/task_util.h"
#include "platform/store/prefs.h"
#include "screens/rate_popup.h"

namespace vantrel {

vt::Ref<RateController> RateController::instance;

RateController::RateController() { instance = this; }

void RateController::OnDestroy() {
  if (instance == this) instance.Reset();
}

bool RateController::HasRate() { return vt::Prefs::GetInt(HasRateKey, 0) == 1; }
void RateController::SetHasRate(bool value) { vt::Prefs::SetInt(HasRateKey, value ? 1 : 0); }
int RateController::RateLevel() { return vt::Prefs::GetInt(RateLevelKey, 0); }
void RateController::SetRateLevel(int value) { vt::Prefs::SetInt(RateLevelKey, value); }

bool RateController::IsDue(int level) {
  // The level after the win: 6, 16 and 51 follow the wins of 5, 15 and 50.
  if (level != 6 && level != 16 && level != 51) return false;
  // A stored 16 also rules out 6, so going back to earlier levels brings no new offer.
  if (RateLevel() >= level) return false;
  return !HasRate();
}

void RateController::CheckRateStatus() {
  GameController* game = GameController::instance.Get();
  if (game == nullptr) return;
  const int level = game->currentLevelID;
  if (!IsDue(level)) return;
  // The delayed call looks the popup up again through this ref.
  vt::Ref<RatePopup> popup = ratePopup;
  TaskUtil::Delay(*this, [popup] {
    if (RatePopup* p = popup.Get()) p->OnOpen();
  }, kOpenDelaySeconds);
  SetRateLevel(level);
}

}  // namespace vantrel
