// What the headless runner prints with --dump-state: the game's state, the current level and
// its outcome, as one JSON object (the stored keys are added by the app).
#pragma once

#include <nlohmann/json.hpp>

namespace vt {
class Scene;
}

namespace vantrel {

nlohmann::json DescribeGameState(vt::Scene& scene);

}  // namespace vantrel
