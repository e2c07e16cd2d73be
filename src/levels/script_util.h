// ScriptUtil: the few things every level script does beyond ItemUtil's outcomes — play a clip
// on the single sound manager, switch an optional object, drop a held object into the level
// (the press-to-drop family) and stop a level's gears once it is decided.
#pragma once

#include <vector>

#include "platform/core/ref.h"
#include "sound/sound_clip.h"

namespace vt {
class Component;
class GameObject;
}  // namespace vt

namespace vantrel {

class Gear;

class ScriptUtil {
 public:
  // SoundManager.PlayAudioClip(clip) on the single manager; nothing without one.
  static void PlayAudioClip(const SoundClip& clip);
  // Activates or deactivates `object` when it is set (optional references are skipped).
  static void SetActive(const vt::Ref<vt::GameObject>& object, bool active);

  // Lying loose in the level: the object's parent carries the `Level` component.
  static bool LiesInLevel(const vt::GameObject& object);
  // The press on a held object: when it does not already lie in the level, move it under the
  // current level's root (world pose kept) and make its own 2D rigid body dynamic. False when
  // nothing changed (already loose, or no current level).
  static bool DropIntoLevel(vt::GameObject& object);

  // Switches off the hinge motor of every gear of `gears` (empty entries and gears without a
  // hinge are skipped).
  static void StopGears(const std::vector<vt::Ref<Gear>>& gears);

  ScriptUtil() = delete;
};

}  // namespace vantrel
