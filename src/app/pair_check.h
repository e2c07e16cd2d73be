// The pair check of `vantrel verify --pairs`: from a fresh install each time, drags the rope
// between every ordered pair of a level's linked points, straight and round each object the
// rope wraps on either side, and fails the level when a pair outside its winning list wins. In a
// gear puzzle every attempt first replays the solution's gear drops, then lays its rope.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/replay_game.h"
#include "platform/core/math.h"

namespace vantrel {

// One drag tried on a level.
struct PairRoute {
  std::string from, to;         // the linked points' names
  std::string around;           // the wrapped object's path in the level, empty for straight
  int side = 0;                 // +1: left of the line from `from` to `to`, -1: right, 0: straight
  std::vector<vt::Vec2> points; // world units
  std::string Describe() const;
};

struct PairReport {
  int level = 0;
  std::string problem;  // what kept the level from being checked; empty when it was
  int won = 0, lost = 0, open = 0, broken = 0;
  std::vector<std::string> unintended;  // "HookA-HookC by HookA -> HookC round Peg, left: …"
  double playSeconds = 0.0;
  bool passed() const { return problem.empty() && unintended.empty() && broken == 0; }
  // "Level_4 pairs: 6 attempts, 1 won, 5 lost, 0 still open", then every unintended win.
  std::string Line() const;
};

// The drags of a level's solution that carry gears onto their places (marked "rope": false),
// kept as written, and the game time the rope goes down after them: the start of the solution's
// first rope drag, or a second after the last drop when it has none. No drops: an empty list.
struct GearDrops {
  nlohmann::json actions;
  double ropeStart = 0.0;
};
GearDrops SolutionGearDrops(const nlohmann::json& solution);

// The routes for the loaded level of `game` (after ReplayGame::Start).
std::vector<PairRoute> PairRoutes(ReplayGame& game);
PairReport CheckPairs(ReplayGame& game, int level, const std::string& contentDir);

}  // namespace vantrel
