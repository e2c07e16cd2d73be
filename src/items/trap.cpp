#include "items/trap.h"

#include "base/task_util.h"
#include "game/level.h"
#include "items/item_util.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/rigidbody2d.h"
#include "platform/rope/rope.h"
#include "linking/rope_controller.h"
#include "sound/sound_manager.h"

namespace vantrel {

void Trap::Attacked() {
  if (SoundManager* sound = SoundManager::instance.Get()) {
    sound->PlayAudioClip(audioClip ? audioClip : sound->trap);
  }

  if (isLoseImmediate) {
    if (trapBefore && trapAfter) {
      trapBefore->SetActive(false);
      trapAfter->SetActive(true);
    }
    ItemUtil::StorePoseLose(poseLose);
    // The lose sequence is hosted on the level, not on the trap: a trap that switches itself off
    // within the second after a bite (a clam shutting its jaws) must still lose the level it bit
    // in, or the player is left with no rope and no outcome. It still ends with the level.
    Level* level = ItemUtil::CurrentLevel();
    vt::Component* host = level != nullptr ? static_cast<vt::Component*>(level) : this;
    vt::Ref<Trap> self(this);
    TaskUtil::Delay(*host, [self, host] {
      HideRope();
      // `host` is alive here: this call runs on it.
      TaskUtil::Delay(*host, [self] {
        if (Trap* trap = self.Get()) trap->HideObjects();
        ItemUtil::Lose();
      }, kFinishSeconds);
    }, kHideRopeSeconds);
  } else {
    TaskUtil::Delay(*this, [this] {
      if (rbAction) rbAction->bodyType = vt::RigidbodyType2D::Dynamic;
      HideRope();
      TaskUtil::Delay(*this, [this] { HideObjects(); }, kFinishSeconds);
    }, kHideRopeSeconds);
  }
}

void Trap::HideRope() {
  RopeController* rope = ItemUtil::CurrentRope();
  if (rope != nullptr && rope->ropeInit) rope->ropeInit->gameObject().SetActive(false);
}

void Trap::HideObjects() {
  for (const vt::Ref<vt::GameObject>& object : hide) {
    if (object) object->SetActive(false);
  }
}

}  // namespace vantrel
