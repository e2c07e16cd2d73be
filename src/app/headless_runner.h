// The headless game: the same frame loop without a window, at a fixed 1/60 s frame time.
#pragma once

#include "app/app_options.h"

namespace vantrel {

int RunHeadless(const AppOptions& options);

}  // namespace vantrel
