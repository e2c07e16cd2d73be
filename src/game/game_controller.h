// GameController: the single owner of the level being played. It keeps the game state, loads a
// level template by its number (replacing the one before), moves saved progress on when a level
// is won or skipped, and is the only place where a level is declared won or lost: items, traps,
// gears and level scripts call DOWin / DOLose and nothing else. It also fits the UI canvas to
// the screen on its first frame and starts the two rewarded-video actions of the in-game bar.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace vt {
class CanvasScaler;
class GameObject;
class SkeletonAnimation;
class Transform;
}  // namespace vt

namespace vantrel {

class Level;

class GameController : public vt::Component {
 public:
  enum class State {
    Menu = 0,     // no level is being played (menus, popups, level list)
    Play = 1,     // a level is loaded and the player may act
    Winning = 2,  // the level has been won (or skipped); end sequence running
    Losing = 3,   // the level has been lost; end sequence running
  };

  // The single controller; empty before it is created and after it is destroyed.
  static vt::Ref<GameController> instance;

  // Resource-path prefix of the level templates ("Levels/Level_" + number).
  static constexpr const char* LevelPath = "Levels/Level_";
  // Aspect ratio (width / height, rounded to 2 decimals) the UI layout is made for.
  static constexpr float kDesignAspect = 0.56f;
  // Canvas units the hint button rises per unit of aspect below 1 on narrow screens.
  static constexpr float kHintButtonRise = 250.0f;

  // ---- template fields (main scene) ----
  vt::Ref<vt::Transform> levelParent;             // levels are instantiated under it (a root when empty)
  vt::Ref<vt::CanvasScaler> canvasScaler;         // its width/height match is set on the first frame
  vt::Ref<vt::SkeletonAnimation> effectTrap;      // trap-hit effect the rope controller places and plays
  bool unlockAllLevel = false;                    // editor switch: every start unlocks all levels

  // ---- runtime state ----
  State currentState = State::Menu;
  vt::Ref<Level> currentLevel;       // the loaded level's Level; empty when none is loaded
  bool playBeforeLastLevel = false;  // the loaded level is number TotalLevel - 1
  int currentLevelID = 1;            // the current level, 1-based

  // The loaded level's root object, or null.
  vt::GameObject* levelObject() const;

  // ---- level operations (main thread) ----
  // Replaces the current level by level `id`: state Play. A level with no usable template
  // leaves no level loaded, state Menu and the level list open (the loader logs the cause).
  void LoadLevel(int id);
  void NextLevel();
  // Replays the level just won (the number has already moved on).
  void ReplayLevel();
  // Replays the current (lost) level.
  void ReloadLevel();
  // Removes the current level, if any, and releases templates nothing uses any more.
  void DestroyLevel();
  // Saved progress after a win or a skip: one level on.
  void NextLevelData();
  // The in-game bar's skip button: in Play only, a rewarded video, then SkipNewLevel.
  void OnSkipLevelButtonClick();
  // The hint button: in Play only, a rewarded video, then the level's hint.
  void WatchHintVideo();
  // Reward of the skip video: the level counts as passed and the next one is loaded.
  void SkipNewLevel();
  // The only ways a level ends; the first outcome of a level is final, later calls do nothing.
  void DOWin();
  void DOLose();

  // ---- lifecycle ----
  // Single pointer, the single instance, unlock-all, the stored current level.
  void Awake() override;
  // Fits the canvas to the screen's aspect ratio.
  void Start() override;
  void OnDestroy() override;

 private:
  // The main camera's aspect ratio rounded to 2 decimals.
  float CurrentScreenAspect() const;
  // Raises the hint button on screens narrower than the design.
  void CalibrationUI(float aspect);
  // After a failed load: nothing loaded, state Menu, the level list shown.
  void FallBackToMenu();

  vt::Ref<vt::GameObject> levelObject_;
};

}  // namespace vantrel
