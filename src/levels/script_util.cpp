/*
 * Stateless helpers that tolerate absent targets: a null manager, level, body or reference is
 * skipped instead of failing. Dropping an object relies on the same parent test that tells whether
 * it is already loose.
 */
#include "levels/script_util.h"

#include "game/level.h"
#include "gears/gear.h"
#include "items/item_util.h"
#include "platform/core/game_object.h"
#include "platform/physics2d/rigidbody2d.h"
#include "sound/sound_manager.h"

namespace vantrel {

void ScriptUtil::PlayAudioClip(const SoundClip& clip) {
  if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayAudioClip(clip);
}

void ScriptUtil::SetActive(const vt::Ref<vt::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

bool ScriptUtil::LiesInLevel(const vt::GameObject& object) {
  const vt::Transform* parent = object.transform().parent();
  return parent != nullptr && parent->gameObject().GetComponent<Level>() != nullptr;
}

bool ScriptUtil::DropIntoLevel(vt::GameObject& object) {
  if (LiesInLevel(object)) return false;
  Level* level = ItemUtil::CurrentLevel();
  if (level == nullptr) return false;
  // The new parent carries `Level`, so from here LiesInLevel is true and a second press returns
  // false.
  object.transform().SetParent(&level->transform(), true);
  // The result is true even when the object has no 2D body of its own, since the move has already
  // happened.
  if (auto* body = object.GetComponent<vt::Rigidbody2D>()) body->bodyType = vt::RigidbodyType2D::Dynamic;
  return true;
}

void ScriptUtil::StopGears(const std::vector<vt::Ref<Gear>>& gears) {
  for (const vt::Ref<Gear>& gear : gears) {
    if (gear) gear->SetMotorEnabled(false);
  }
}

}  // namespace vantrel
