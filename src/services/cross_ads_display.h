// CrossAdsDisplay: the root of the cross-promotion display template ("CrossAds"): a TV frame that
// plays the promoted game's video, the game's name and an install button. The controller
// (Ombrelcrossinstall) fills it; a press on its target runs the click action once.
#pragma once

#include <functional>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/tween/ease.h"

namespace vt {
class GameObject;
class Text;
}  // namespace vt

namespace vantrel {

class CrossAdsDisplay : public vt::Component {
 public:
  // ---- template fields ----
  vt::Ref<vt::GameObject> tv;              // the TV frame: an image with a group alpha
  vt::Ref<vt::Text> txtShowName;           // the promoted game's name
  vt::Ref<vt::GameObject> obcrossinstall;  // the install button
  vt::Ease curveIn = vt::Ease::OutBack;    // the TV's pop-in curve

  // ---- runtime state ----
  std::function<void()> OnClickCross;  // set by the controller; may be empty

  // ---- press handler (bound in the template) ----
  void ClickCross();
};

}  // namespace vantrel
