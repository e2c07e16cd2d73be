// ItemAnchor: an item hanging at a linked point that an anchor pair ties to the rope. 0.15 s
// after the rope check it reads the verdict: with a correct pairing and the item under a rope
// end it takes its won look and wins 0.5 s later (or, with an ItemAnchorExtraCodition beside
// it, only after that companion's 2 s check); an item the rope did not take drops and is left
// to the zones. It loses in "BoxLose" (and in "BoxLose2" when asked to).
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace vt {
class Collider2D;
class GameObject;
class Rigidbody2D;
}  // namespace vt

namespace vantrel {

class Pose;

class ItemAnchor : public vt::Component {
 public:
  // Seconds from the rope check to the verdict, from the won look to the win, and from a loss
  // to the item vanishing.
  static constexpr float kVerdictDelaySeconds = 0.15f;
  static constexpr float kWinDelaySeconds = 0.5f;
  static constexpr float kHideDelaySeconds = 0.01f;

  // ---- template fields ----
  vt::Ref<Pose> poseLose;            // lose picture for "BoxLose"
  vt::Ref<Pose> poseLose2;           // lose picture for "BoxLose2"
  vt::Ref<vt::GameObject> objBe;     // normal look; may be empty
  vt::Ref<vt::GameObject> objWin;    // won look; may be empty
  bool straightIsLose = false;       // a straight rope (one saved piece) is not a correct pairing
  bool checkBoxLose2 = false;        // react to "BoxLose2" zones

  void Start() override;
  void OnTriggerEnter2D(vt::Collider2D& other) override;

 private:
  vt::Routine Falling();
  // Lets the item drop: the hinge of its linked point off, its body dynamic.
  void Drop();
  void ShowWinAndWin();
  void LoseAndHide(const vt::Ref<Pose>& pose);

  vt::Ref<vt::Rigidbody2D> rb;  // the item's own body (first frame), non-dynamic until it drops
};

// ItemAnchorExtraCodition: beside an ItemAnchor, delays its win by 2 s and cancels it if the
// level has been lost meanwhile.
class ItemAnchorExtraCodition : public vt::Component {
 public:
  static constexpr float kConditionSeconds = 2.0f;

  // ---- runtime state ----
  bool runWin = false;  // the level was still not lost 2 s after WinCodition

  // Schedules the check on the game controller, so it runs even if this item is switched off.
  void WinCodition();
};

}  // namespace vantrel
