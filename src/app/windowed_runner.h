// The windowed game: a resizable window, the mouse (or a touch) as the pointer, sound on.
#pragma once

#include "app/app_options.h"

namespace vantrel {

int RunWindowed(const AppOptions& options);

}  // namespace vantrel
