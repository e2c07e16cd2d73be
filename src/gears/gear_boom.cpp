#include "gears/gear_boom.h"

#include <cmath>

#include "items/item_util.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "sound/sound_manager.h"

namespace vantrel {

namespace {

// |q . identity| at or below this is a turn of more than about 0.16 degrees.
constexpr float kStillDot = 0.999999f;

}  // namespace

void GearBoom::Update() {
  if (isExploded) return;
  const vt::Quat q = transform().rotation();
  if (std::fabs(q.w) > kStillDot) return;
  isExploded = true;
  if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayAudioClip(audioClip);
  if (vt::GameObject* before = boonBefore.Get()) before->SetActive(false);
  if (vt::GameObject* after = boonAfter.Get()) after->SetActive(true);
  ItemUtil::LoseWithPose(poseLose);
}

}  // namespace vantrel
