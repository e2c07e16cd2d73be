// LosePopup: the popup opened when a lost level has finished its end sequence, offering a
// replay, a rewarded skip and the level list.
#pragma once

#include "platform/core/component.h"

namespace vantrel {

class LosePopup : public vt::Component {
 public:
  // Shows the popup.
  void OnOpen();
};

}  // namespace vantrel
