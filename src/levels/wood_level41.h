// WoodLevel41: marks the wood of level 41 for the level's template; it has no behaviour of its
// own (the general items and zones play the level).
#pragma once

#include "platform/core/component.h"

namespace vantrel {

class WoodLevel41 : public vt::Component {};

}  // namespace vantrel
