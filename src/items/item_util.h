// ItemUtil: what every puzzle item asks of the level it lives in — the game controller's current
// level, its rope controller, the one way to win or lose with a picture, and the carried test
// (is this object hanging under one of the rope's end objects?).
#pragma once

#include "base/callback.h"
#include "platform/core/ref.h"

namespace vt {
class Component;
class GameObject;
}

namespace vantrel {

class GameController;
class Level;
class Pose;
class RopeController;

class ItemUtil {
 public:
  // The single game controller, its current level and that level's rope controller; null when
  // any link of the chain is missing (items then simply wait).
  static GameController* Controller();
  static Level* CurrentLevel();
  static RopeController* CurrentRope();

  // A flag of the current rope controller (`isCheckedRope`, `fallingFail`, …); false without one.
  static bool RopeFlag(bool RopeController::*flag);

  // The current level has been won or lost.
  static bool IsDecided();
  // Makes `pose` the current level's lose picture. Once the level is decided the picture of
  // the first outcome stays: a later cause must not relabel a loss that is already on screen.
  static void StorePoseLose(vt::Ref<Pose> pose);
  // StorePoseLose(pose), then DOLose (ignored after the level's first outcome).
  static void LoseWithPose(vt::Ref<Pose> pose);
  static void Lose();
  static void Win();

  // Carried by the rope: a 3D rigid body on the object or on one of its ancestors. Only the
  // rope's end objects carry 3D bodies, so this is true exactly for items put under an end.
  static bool IsCarried(const vt::GameObject& object);

  // A delayed call hosted on the game controller, so it still runs after the component that
  // asked for it is switched off; hosted on `fallback` when there is no controller.
  static void DelayOnController(vt::Component& fallback, Callback action, float seconds);
  // Deactivates `object` `seconds` later through DelayOnController (the object may be the one
  // that asks, or gone by then).
  static void HideOnController(vt::GameObject& object, float seconds);

  ItemUtil() = delete;
};

}  // namespace vantrel
