#include "game/game_controller.h"

#include <algorithm>
#include <string>

#include "game/level.h"
#include "base/section_settings.h"
#include "base/task_util.h"
#include "hints/solution_guides.h"
#include "platform/content/template_library.h"
#include "platform/content/template_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/text.h"
#include "screens/game_play.h"
#include "screens/list_level.h"
#include "screens/lose_popup.h"
#include "screens/ui_controller.h"
#include "screens/win_popup.h"
#include "services/bridge.h"
#include "sound/sound_manager.h"

namespace vantrel {

namespace {

int ClampLevel(int value) { return std::clamp(value, 0, SectionSettings::TotalLevel); }

UIController* Ui() { return UIController::instance.Get(); }

vt::GameObject* HintButton() {
  UIController* ui = Ui();
  return ui != nullptr ? ui->hintObj.Get() : nullptr;
}

void SetHintButtonActive(bool active) {
  if (vt::GameObject* button = HintButton()) button->SetActive(active);
}

// Closes the in-game bar (state Menu), then opens the popup of the outcome.
template <typename Popup>
void ClosePlayAndOpen(vt::Ref<Popup> UIController::*popup) {
  UIController* ui = Ui();
  if (ui == nullptr) return;
  if (ui->gamePlay) ui->gamePlay->OnClose();
  if (Popup* p = (ui->*popup).Get()) p->OnOpen();
}

}  // namespace

vt::Ref<GameController> GameController::instance;

vt::GameObject* GameController::levelObject() const { return levelObject_.Get(); }

void GameController::Awake() {
  scene().GetOrAddSystem<vt::Input>().multiTouchEnabled = false;
  instance = this;
  if (unlockAllLevel) {
    SectionSettings::SetBiggestPlayLevel(SectionSettings::TotalLevel);
    SectionSettings::SetCurrentLevel(SectionSettings::TotalLevel);
  }
  currentLevelID = SectionSettings::CurrentLevel();
}

void GameController::Start() {
  const float aspect = CurrentScreenAspect();
  if (vt::CanvasScaler* scaler = canvasScaler.Get()) {
    if (aspect < kDesignAspect) {
      scaler->matchWidthOrHeight = 0.0f;  // narrow: the full width stays visible
    } else if (aspect > kDesignAspect) {
      scaler->matchWidthOrHeight = 1.0f;  // wide: the full height stays visible
    }
  }
  CalibrationUI(aspect);
}

void GameController::OnDestroy() {
  if (instance == this) instance.Reset();
}

float GameController::CurrentScreenAspect() const {
  // The main camera's aspect is the screen's; without a camera the screen size says the same.
  float aspect = 1.0f;
  if (const vt::Camera* camera = vt::Camera::Main(scene())) {
    aspect = camera->aspect();
  } else {
    const vt::Vec2 size = vt::RenderSystem::Of(scene()).screenSize();
    if (size.y > 0.0f) aspect = size.x / size.y;
  }
  return TaskUtil::Round(aspect, 2);
}

void GameController::CalibrationUI(float aspect) {
  if (aspect >= kDesignAspect) return;
  vt::GameObject* button = HintButton();
  if (button == nullptr) return;
  vt::Transform& t = button->transform();
  const vt::Vec3 p = t.localPosition();
  t.SetLocalPosition({p.x, p.y + (1.0f - aspect) * kHintButtonRise, 0.0f});
}

void GameController::LoadLevel(int id) {
  currentState = State::Play;
  if (UIController* ui = Ui()) {
    if (ui->gamePlay && ui->gamePlay->levelName) ui->gamePlay->levelName->text = "Level " + std::to_string(id);
  }
  DestroyLevel();

  const std::string path = LevelPath + std::to_string(id);
  auto& templates = scene().GetOrAddSystem<vt::TemplateSystem>();
  if (templates.library() != nullptr && !templates.Exists(path)) {
    // Not a fault: the game ships fewer levels than its list has places for.
    vt::Log::Info("level " + std::to_string(id) + " is not in this version yet: back to the level list");
    FallBackToMenu();
    return;
  }
  vt::GameObject* object = templates.Instantiate(path, levelParent.Get());
  if (object == nullptr) {
    // The loader has named the file and what is wrong with it in one error line.
    FallBackToMenu();
    return;
  }
  Level* level = object->GetComponent<Level>();
  if (level == nullptr) {
    vt::Log::Error("level " + path + ": the template has no Level component at its root");
    object->SetActive(false);
    scene().Destroy(*object);
    FallBackToMenu();
    return;
  }
  // Hint and tutorial lines the level leaves empty follow its solution.
  if (auto parsed = templates.library() != nullptr ? templates.library()->Load(path) : nullptr) {
    FillGuidesFromSolution(*object, *parsed);
  }
  object->SetName("Level_" + std::to_string(id));
  levelObject_ = object;
  currentLevel = level;
  currentLevelID = id;
  playBeforeLastLevel = id == SectionSettings::TotalLevel - 1;

  if (vt::GameObject* button = HintButton()) {
    if (auto* b = button->GetComponent<vt::Button>()) b->SetEnabled(true);
    button->SetActive(true);
  }
  if (id <= 2) {
    // The first two levels show their hint at once and have no hint button.
    SetHintButtonActive(false);
    level->UseHint();
  }
  if (Bridge::instance) Bridge::instance->SendEventLoadLevel(currentLevelID);
}

void GameController::FallBackToMenu() {
  currentLevel.Reset();
  currentState = State::Menu;
  SetHintButtonActive(false);
  UIController* ui = Ui();
  if (ui != nullptr && ui->listLevel) {
    ui->listLevel->OnOpen(false, false);
  } else if (ui != nullptr && ui->gamePlay) {
    ui->gamePlay->OnClose();
  }
}

void GameController::DestroyLevel() {
  if (vt::GameObject* object = levelObject_.Get()) {
    // Deactivated now so none of its components, routines or delayed calls run again, even
    // when this is called from inside the level; the objects go at the end of the frame.
    object->SetActive(false);
    scene().Destroy(*object);
  }
  levelObject_.Reset();
  currentLevel.Reset();
  scene().GetOrAddSystem<vt::TemplateSystem>().ReleaseUnused();
  scene().ReturnFreeMemoryAfterDestroys();
}

void GameController::NextLevelData() {
  if (currentLevelID == SectionSettings::BiggestPlayLevel()) {
    SectionSettings::SetBiggestPlayLevel(ClampLevel(SectionSettings::BiggestPlayLevel() + 1));
  }
  currentLevelID = ClampLevel(currentLevelID + 1);
  SectionSettings::SetCurrentLevel(currentLevelID);
}

void GameController::ReloadLevel() {
  currentLevelID = ClampLevel(currentLevelID);
  SectionSettings::SetCurrentLevel(currentLevelID);
  LoadLevel(currentLevelID);
  if (currentLevel) currentState = State::Play;
}

void GameController::ReplayLevel() {
  if (currentLevelID != SectionSettings::TotalLevel || playBeforeLastLevel) {
    LoadLevel(currentLevelID - 1);
  } else {
    LoadLevel(currentLevelID);  // the last level was won: the number stayed on it
  }
}

void GameController::NextLevel() { LoadLevel(currentLevelID); }

void GameController::OnSkipLevelButtonClick() {
  if (currentState != State::Play || !Bridge::instance) return;
  vt::Ref<GameController> self(this);
  Bridge::instance->ShowReward([self] {
    if (self) self->SkipNewLevel();
  });
}

void GameController::WatchHintVideo() {
  if (currentState != State::Play || !Bridge::instance) return;
  vt::Ref<GameController> self(this);
  Bridge::instance->ShowReward([self] {
    if (!self) return;
    if (self->currentLevel) self->currentLevel->UseHint();
    if (SoundManager::instance) SoundManager::instance->PlayAudioClip(SoundManager::instance->hintButton);
    if (Bridge::instance) Bridge::instance->SendEventWatchHintLevel(self->currentLevelID);
  });
}

void GameController::SkipNewLevel() {
  if (currentState != State::Play) return;  // a reward that arrives after the level ended
  currentState = State::Winning;
  NextLevelData();
  vt::Ref<GameController> self(this);
  Callback atCover = [self] {
    if (!self) return;
    if (self->currentLevelID != SectionSettings::TotalLevel || self->playBeforeLastLevel) {
      self->LoadLevel(self->currentLevelID);
      return;
    }
    // The last level was skipped: back to the list, from the top.
    UIController* ui = Ui();
    if (ui != nullptr && ui->listLevel) ui->listLevel->OnOpen(true, false);
    if (SoundManager::instance) SoundManager::instance->PlayBackgroundSound(SoundManager::instance->listMusicSelectLevel);
  };
  if (UIController* ui = Ui()) {
    ui->StartFadeScreen(std::move(atCover));
  } else {
    atCover();
  }
}

void GameController::DOWin() {
  Level* level = currentLevel.Get();
  if (level == nullptr || level->isWin || level->isLose) return;
  vt::PrefsBatch saved;  // the keys this win writes reach the disk in one commit
  level->isWin = true;
  currentState = State::Winning;
  SetHintButtonActive(false);
  level->Win([] { ClosePlayAndOpen(&UIController::winPopup); });
  if (Bridge::instance) Bridge::instance->SendEventCompleteLevel(currentLevelID);
  NextLevelData();
}

void GameController::DOLose() {
  Level* level = currentLevel.Get();
  if (level == nullptr || level->isWin || level->isLose) return;
  vt::PrefsBatch saved;  // whatever this loss writes reaches the disk in one commit
  level->isLose = true;
  currentState = State::Losing;
  SetHintButtonActive(false);
  level->Lose([] { ClosePlayAndOpen(&UIController::losePopup); });
  if (Bridge::instance) Bridge::instance->SendEventFailLevel(currentLevelID);
}

}  // namespace vantrel
