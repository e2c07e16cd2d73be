// The headless game: the same frame loop without a window, at a fixed 1/60 s frame time.
#pragma once

#include "app/app_options.h"

namespace vantrel {

class GameApp;

int RunHeadless(const AppOptions& options);
// --dump-state: one JSON line on stdout with the game's state, the screens up and the stored
// keys (the windowed game prints it at exit too). It ends the run: the state is read, the
// install is dropped (scene, services and their threads), then the line is written, so it is
// the last line of the output and whole, whatever a service thread was still logging. Only the
// destruction of `app` may follow.
void DumpStateAtExit(GameApp& app);

}  // namespace vantrel
