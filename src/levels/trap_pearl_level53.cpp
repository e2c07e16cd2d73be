/*
 * A random delay starts a routine that makes one flip and then starts itself anew.
 */
#include "levels/trap_pearl_level53.h"

#include "base/task_util.h"
#include "levels/script_util.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace vantrel {

void TrapPearlLevel53::Start() {
  const float delay = scene().random().Range(kMinStartDelay, kMaxStartDelay);
  TaskUtil::Delay(*this, [this] { StartRoutine(Flip()); }, delay);
}

vt::Routine TrapPearlLevel53::Flip() {
  co_await vt::Seconds(kFlipSeconds);
  // `isOpen` begins true, so the first flip closes: a delay of 0.7 s closes at 2.7 s and opens at
  // 4.7 s.
  isOpen = !isOpen;
  ScriptUtil::SetActive(open, isOpen);
  ScriptUtil::SetActive(close, !isOpen);
  StartRoutine(Flip());
}

}  // namespace vantrel
