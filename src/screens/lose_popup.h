// LosePopup: the popup opened when a lost level has finished its end sequence. The level glides
// in shrunk and the level-list, replay and rewarded-skip buttons pop in.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vt {
class CanvasGroup;
class GameObject;
class Text;
class Transform;
}  // namespace vt

namespace vantrel {

class CrossAdsEvent;

class LosePopup : public vt::Component {
 public:
  // ---- template fields ----
  vt::Ref<vt::CanvasGroup> container;   // alpha of the whole popup (0 at rest)
  vt::Ref<vt::Transform> posShowLevel;  // where the lost level is shown (world)
  vt::Ref<vt::Text> tittle;             // the title label
  vt::Ref<vt::GameObject> selectLevelButton;
  vt::Ref<vt::GameObject> replayButton;
  vt::Ref<vt::GameObject> skipButton;
  vt::Ref<CrossAdsEvent> crossAds;             // the popup's cross-promotion slot
  std::vector<std::string> tittleRandoms;  // titles to pick from; at least one

  void OnOpen();
  void OnClose();

  // ---- button handlers ----
  // A rewarded video; once it pays, the level counts as passed and the next one loads.
  void OnClickSkipLevel();
  void OnClickReplayLevel();
  void OnClickSelectLevel();

 private:
  // At full cover after a paid skip: the next level, or back to level 1 and the list after 100.
  void SkipLevel();
};

}  // namespace vantrel
