// The headless game: the same frame loop without a window, at a fixed 1/60 s frame time.
#pragma once

#include "app/app_options.h"

namespace vantrel {

class GameApp;

int RunHeadless(const AppOptions& options);
// --dump-state: one JSON line on stdout with the game's state, the screens up and the stored
// keys (the windowed game prints it at exit too).
void DumpState(GameApp& app);

}  // namespace vantrel
