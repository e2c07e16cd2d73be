#include "screens/lose_popup.h"

#include "platform/core/game_object.h"

namespace vantrel {

void LosePopup::OnOpen() { gameObject().SetActive(true); }

}  // namespace vantrel
