#include "game/game_state.h"

#include "platform/core/scene.h"

namespace vantrel {

nlohmann::json DescribeGameState(vt::Scene& scene) {
  nlohmann::json j = nlohmann::json::object();
  j["time"] = scene.time().time;
  j["frames"] = scene.time().frameCount;
  return j;
}

}  // namespace vantrel
