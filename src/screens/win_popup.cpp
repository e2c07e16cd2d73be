#include "screens/win_popup.h"

#include "platform/core/game_object.h"

namespace vantrel {

void WinPopup::OnOpen() { gameObject().SetActive(true); }

}  // namespace vantrel
