// The cells of the level list: LevelRowCellView is the recycled row, holding one LevelCellView
// per level button. A button shows its level as passed, current or locked.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/sprite.h"
#include "platform/ui/scroll_list_view.h"
#include "screens/list_level.h"

namespace vt {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace vt

namespace vantrel {

class LevelCellView : public vt::Component {
 public:
  enum class State { Hidden, Passed, Current, Locked };

  // ---- template fields ----
  int ID = 0;                                 // the level number shown
  vt::Ref<vt::GameObject> container;          // the visible content; hidden past the last level
  vt::Ref<vt::Text> itemLevelIdText;          // the level number
  vt::Ref<vt::Image> bgImage;                 // the background
  vt::Sprite spritePass;                      // background of a passed level
  vt::Sprite spritePlaying;                   // background of the current level
  vt::Sprite spriteNotPass;                   // background of a locked level
  vt::Ref<vt::GameObject> objQuestion;        // marker of the current level; holds its label then
  vt::Ref<vt::Button> button;                 // enabled only for playable levels

  // Shows level `idCell` in the state saved progress gives it (`entry` is not used).
  void SetData(const Data* entry, int idCell);
  // The state SetData last showed.
  State state() const { return state_; }

  // The button's press: the level is loaded at once (no fade).
  void OnLevelButtonClick();

 private:
  State state_ = State::Hidden;
};

class LevelRowCellView : public vt::ListCellView {
 public:
  // ---- template fields ----
  std::vector<vt::Ref<LevelCellView>> rowCellViews;  // left to right; one per button of a row

  // Fills the buttons of row `startingIndex` (0-based) of `entries`.
  void SetData(const ListEntries& entries, int startingIndex);

  const ListEntries* entries() const { return entries_; }
  int startingIndex() const { return startingIndex_; }

 private:
  const ListEntries* entries_ = nullptr;
  int startingIndex_ = 0;
};

}  // namespace vantrel
