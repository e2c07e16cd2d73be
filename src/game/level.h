// Level: the root component of every level template. It plays the level's end sequence (the won
// or lost picture, its sound, the objects hidden at the end), shows and hides the level's hint
// and tutorial, and holds the level's rope controller for the items and scripts inside it.
// Everything it starts (delayed calls included) dies with the level's scene object.
#pragma once

#include <vector>

#include "base/callback.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "sound/sound_clip.h"

namespace vt {
class GameObject;
}

namespace vantrel {

class LevelSound;
class Pose;
class RopeController;
class Tutorial;

class Level : public vt::Component {
 public:
  // Seconds between the end of a level and its win or lose callback (the popups open then).
  static constexpr float kEndSequenceSeconds = 1.5f;
  // Seconds after the level's first frame before its tutorial starts.
  static constexpr float kTutorialDelaySeconds = 0.25f;

  // ---- template fields ----
  vt::Ref<RopeController> ropeController;  // the level's rope controller; read by items and scripts
  vt::Ref<Pose> poseBefore;                // shown while playing, hidden at the end
  vt::Ref<Pose> poseWin;                   // shown when won
  vt::Ref<Pose> poseLose;                  // shown when lost; items replace it to fit the cause
  std::vector<vt::Ref<vt::GameObject>> listObjHideWhenWin;
  std::vector<vt::Ref<vt::GameObject>> listObjHideWhenLose;
  SoundClip winSound;   // empty: the win pose's sound
  SoundClip loseSound;  // empty: the lose pose's sound
  vt::Ref<vt::GameObject> hint;  // the hint object, inactive until a hint is used
  bool forceShowHint = false;    // show the hint as soon as the level starts

  // ---- runtime state ----
  bool isWin = false;   // the level has been declared won
  bool isLose = false;  // the level has been declared lost
  vt::Ref<LevelSound> levelSound;  // found among the level's children on the first frame
  vt::Ref<Tutorial> tutorial;      // found among the level's active children on the first frame

  // Hides the in-game hint button and shows the hint object on the next frame.
  void UseHint();
  // Hides the hint: only its drawn line for an advanced hint while the level is still being
  // played, the whole hint otherwise.
  void HideHint();
  void HideTutorial();
  // Switches off the sprite of every linked point in the scene.
  void HideLinkedPoint();

  // The end sequences: picture and sound now, `callback` kEndSequenceSeconds later (never, if
  // the level is destroyed first).
  void Win(Callback callback);
  void Lose(Callback callback);
  void ShowPoseWin();
  void ShowPoseLose();
  void SetPoseLose(vt::Ref<Pose> pose) { poseLose = pose; }

  // ---- lifecycle ----
  void Start() override;
};

}  // namespace vantrel
