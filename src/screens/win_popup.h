// WinPopup: the popup opened when a won level has finished its end sequence. The level glides in
// shrunk, celebration effects play and the level-list, replay and next buttons pop in.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vt {
class CanvasGroup;
class GameObject;
class ParticleSystem;
class Text;
class Transform;
}  // namespace vt

namespace vantrel {

class CrossAdsEvent;

class WinPopup : public vt::Component {
 public:
  // Seconds after opening before the rating prompt is considered.
  static constexpr float kRateCheckDelaySeconds = 1.0f;

  // ---- template fields ----
  vt::Ref<vt::CanvasGroup> container;          // alpha of the whole popup (0 at rest)
  vt::Ref<vt::Transform> posShowLevel;         // where the finished level is shown (world)
  vt::Ref<vt::Text> tittle;                    // the title label
  std::vector<vt::Ref<vt::ParticleSystem>> fxWin;  // played once the level has shrunk
  vt::Ref<vt::GameObject> selectLevelButton;
  vt::Ref<vt::GameObject> replayButton;
  vt::Ref<vt::GameObject> nextButton;
  vt::Ref<CrossAdsEvent> crossAds;             // the popup's cross-promotion slot
  std::vector<std::string> tittleRandoms;      // titles to pick from; at least one
  vt::Ref<vt::Transform> posLeft;
  vt::Ref<vt::Transform> posRight;
  vt::Ref<vt::GameObject> fxLeft;
  vt::Ref<vt::GameObject> fxRight;

  void OnOpen();
  void OnClose();

  // ---- button handlers ----
  void OnClickNextLevel();
  void OnClickReplayLevel();
  void OnClickSelectLevel();
};

}  // namespace vantrel
