// Names of the gameplay events reserved on the event bus.
#pragma once

namespace vantrel {

struct EventName {
  static constexpr const char* OnTrapAttack = "OnTrapAttack";
  static constexpr const char* OnEnemyAttack = "OnEnemyAttack";
  static constexpr const char* OnTap = "OnTap";
  static constexpr const char* OnPassingHole = "OnPassingHole";
  static constexpr const char* OnMoveToHole = "OnMoveToHole";
  static constexpr const char* DoWin = "DoWin";
};

}  // namespace vantrel
