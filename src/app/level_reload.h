// F5 in the window: the level being played is loaded again from disk, its file and prefabs
// re-read, so a designer sees an edit at once.
#pragma once

namespace vantrel {

class GameApp;

// Drops the parsed templates and loads the current level afresh; false (after a log line)
// when no level is being played. A level file that no longer parses leaves the game on the
// level list, as any broken level does, with the loader's line naming the fault.
bool ReloadCurrentLevel(GameApp& app);

}  // namespace vantrel
