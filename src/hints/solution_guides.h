// The hint line and the tutorial path of a level taken from its solution: a level whose hint
// or tutorial line has no points of its own gets the solution's drag (the markers and the hand
// placed on its ends), so a designer writes the winning path once.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"

namespace vt {
class GameObject;
struct Template;
}  // namespace vt

namespace vantrel {

// World units between two points of a tutorial path (the hand moves one point per step).
inline constexpr float kTutorialPointSpacing = 0.25f;

// The drag of a solution (a play script as JSON): the points of its first drag, or of its
// first press, the moves after it and the release; "#id" points resolved by `resolve`. Empty
// when the script has no such gesture or an id does not resolve.
using PointLookup = std::function<std::optional<vt::Vec2>(const std::string& ref)>;
std::vector<vt::Vec2> SolutionDrag(const nlohmann::json& actions, const PointLookup& resolve);

// `path` with its straight pieces cut into steps of at most `spacing`, corners kept.
std::vector<vt::Vec2> Resample(const std::vector<vt::Vec2>& path, float spacing);

// Fills the empty hint and tutorial lines of the instantiated level `root` (of template
// `tmpl`) from the template's "solution".
void FillGuidesFromSolution(vt::GameObject& root, const vt::Template& tmpl);

}  // namespace vantrel
