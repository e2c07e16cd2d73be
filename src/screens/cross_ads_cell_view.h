// CrossAdsCellView: the footer cell of the level list, the place of the cross-promotion slot.
// The slot is empty until cross-promotion is part of the game.
#pragma once

#include "platform/ui/scroll_list_view.h"

namespace vantrel {

class CrossAdsCellView : public vt::ListCellView {};

}  // namespace vantrel
