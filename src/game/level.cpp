/*
 * Runs the visible side of a level from its first frame to its end picture. Start looks up the
 * sound and tutorial parts that later calls use; Win and Lose swap the poses, play a sound and
 * hand control back through a delayed callback. Nothing here sets isWin or isLose to true, yet
 * HideHint reads them, so the caller must set them before it starts an end sequence.
 */
#include "game/level.h"

#include "game/pose.h"
#include "base/task_util.h"
#include "hints/hint_advanced.h"
#include "hints/tutorial.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "linking/linked_point.h"
#include "screens/ui_controller.h"
#include "sound/level_sound.h"

namespace vantrel {

namespace {

void HideAll(const std::vector<vt::Ref<vt::GameObject>>& objects) {
  for (const vt::Ref<vt::GameObject>& o : objects) {
    if (o) o->SetActive(false);
  }
}

}  // namespace

void Level::Start() {
  // Passing true includes inactive children; the tutorial lookup below leaves them out.
  levelSound = GetComponentInChildren<LevelSound>(true);
  isWin = false;
  isLose = false;
  tutorial = GetComponentInChildren<Tutorial>();
  TaskUtil::Delay(
      *this,
      [this] {
        // Tested when the delay ends, as the tutorial may be gone by then.
        if (tutorial) tutorial->ShowTutorial();
      },
      kTutorialDelaySeconds);
  if (forceShowHint) UseHint();
}

void Level::UseHint() {
  if (UIController::instance) {
    vt::GameObject* button = UIController::instance->hintObj.Get();
    if (button != nullptr && button->activeSelf()) button->SetActive(false);
  }
  // A frame later, so the level's own first-frame steps have run before the hint wakes up.
  TaskUtil::Delay(
      *this,
      [this] {
        if (hint) hint->SetActive(true);
      },
      0.0f);
}

void Level::HideHint() {
  vt::GameObject* h = hint.Get();
  if (h == nullptr) return;
  HintAdvanced* advanced = h->GetComponentInChildren<HintAdvanced>();
  // Once either flag is set this test fails and the whole hint goes, markers included.
  if (advanced != nullptr && advanced->isActiveAndEnabled() && !isWin && !isLose) {
    // An advanced hint keeps its markers until the level ends; only the solution line goes.
    if (auto* line = h->GetComponentInChildren<vt::LineRenderer>()) line->gameObject().SetActive(false);
    return;
  }
  h->SetActive(false);
}

void Level::HideTutorial() {
  if (tutorial && tutorial->gameObject().activeSelf()) tutorial->gameObject().SetActive(false);
}

void Level::HideLinkedPoint() {
  for (LinkedPoint* point : scene().FindObjectsOfType<LinkedPoint>(true)) {
    if (auto* sprite = point->GetComponent<vt::SpriteRenderer>()) sprite->SetEnabled(false);
  }
}

void Level::ShowPoseWin() {
  HideHint();
  HideAll(listObjHideWhenWin);
  if (poseBefore) poseBefore->Hide();
  // Has to run before Win plays winSound; a sound set in the template takes precedence over the
  // pose's.
  if (!winSound && poseWin) winSound = poseWin->sound;
  if (poseWin) poseWin->Show();
}

void Level::ShowPoseLose() {
  HideHint();
  HideAll(listObjHideWhenLose);
  if (poseBefore) poseBefore->Hide();
  // Reads poseLose at this moment, so a pose given through SetPoseLose must be in place before
  // Lose is called.
  if (!loseSound && poseLose) loseSound = poseLose->sound;
  if (poseLose) poseLose->Show();
}

void Level::Win(Callback callback) {
  ShowPoseWin();
  if (levelSound) levelSound->PlayWinSound(winSound);
  TaskUtil::Delay(*this, std::move(callback), kEndSequenceSeconds);
}

void Level::Lose(Callback callback) {
  ShowPoseLose();
  if (levelSound) levelSound->PlayLoseSound(loseSound);
  TaskUtil::Delay(*this, std::move(callback), kEndSequenceSeconds);
}

}  // namespace vantrel
