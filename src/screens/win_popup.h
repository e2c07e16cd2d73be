// WinPopup: the popup opened when a won level has finished its end sequence, offering the next
// level, a replay and the level list.
#pragma once

#include "platform/core/component.h"

namespace vantrel {

class WinPopup : public vt::Component {
 public:
  // Shows the popup.
  void OnOpen();
};

}  // namespace vantrel
