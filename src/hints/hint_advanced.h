// HintAdvanced: a marker on a hint object. Its presence means that linking a rope hides only
// the hint's drawn line; the rest of the hint stays until the level ends.
#pragma once

#include "platform/core/component.h"

namespace vantrel {

class HintAdvanced : public vt::Component {};

}  // namespace vantrel
