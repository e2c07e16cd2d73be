// Play scripts replayed as taps, for checking that every level can be won with tap-to-draw:
// each rope drag of a script becomes a tap on its first point, a tap on each point it passes
// and a tap on its last point, at the times the drag would have reached them. The game then
// lays the rope along those points through the same drag path.
#pragma once

#include <nlohmann/json.hpp>

namespace vantrel {

// Seconds a tap holds the pointer down (two frames), and the least time between two taps.
inline constexpr double kTapHoldSeconds = 1.0 / 30.0;
inline constexpr double kTapSpacingSeconds = 0.05;

// The actions of `script` (a JSON list, as a level's "solution") with every "drag" and every
// press / move / release sequence turned into taps ("press" then "release" at the same point);
// every other action is kept as it is. A drag marked "rope": false (one that moves something
// other than the rope) stays a drag. Anything that is not a list is returned unchanged, for the
// script parser to refuse.
nlohmann::json TapScriptFromActions(const nlohmann::json& script);

}  // namespace vantrel
